// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QList>

#include <chrono>

class QSocketNotifier;

namespace web {

// The event loop of the web view's thread on Linux's epoll. Qt's own dispatchers (GLib's and the
// Unix one) hand every registered socket to poll() at every wake-up, so with a thousand phones
// connected most of the thread's time went to asking a thousand sockets whether anything came.
// Here the kernel keeps the interest list and a wake-up costs what is ready. Timers are kept in
// a plain list (the thread has a few per connection at most, and only the due ones are fired).
class EpollDispatcher final : public QAbstractEventDispatcher {
public:
    EpollDispatcher();
    ~EpollDispatcher() override;

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;

    void registerSocketNotifier(QSocketNotifier* notifier) override;
    void unregisterSocketNotifier(QSocketNotifier* notifier) override;

    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject* object) override;
    [[nodiscard]] QList<TimerInfo> registeredTimers(QObject* object) const override;
    int remainingTime(int timerId) override;

    void wakeUp() override;
    void interrupt() override;

private:
    using Clock = std::chrono::steady_clock;

    struct Watched {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        QSocketNotifier* exception = nullptr;
        bool added = false;
    };
    struct TimerEntry {
        int id;
        qint64 interval;
        Qt::TimerType type;
        QObject* object;
        Clock::time_point due;
        bool firing = false;
    };

    void updateInterest(qintptr fd, Watched& watched);
    // Milliseconds until the next timer is due; -1 with none.
    [[nodiscard]] int nextTimeoutMs() const;
    bool fireTimers();

    int m_epoll = -1;
    int m_wake = -1;
    QHash<qintptr, Watched> m_sockets;
    QList<TimerEntry> m_timers;
    bool m_interrupted = false;
};

} // namespace web
