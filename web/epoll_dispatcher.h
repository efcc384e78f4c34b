// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QList>
#include <QMultiHash>

#include <chrono>
#include <set>
#include <utility>

class QSocketNotifier;
struct epoll_event;

namespace web {

// A descriptor that the epoll loop tells directly, without a QSocketNotifier: edge-triggered for
// reading and writing at once and registered once for its whole life, so that a request costs no
// change of interest. The handler must read until a short read and write until a short write,
// since the loop reports only what changed since.
class EpollHandler {
public:
    virtual ~EpollHandler() = default;
    // The epoll events (EPOLLIN, EPOLLOUT, EPOLLRDHUP, EPOLLHUP, EPOLLERR) that came.
    virtual void ready(quint32 events) = 0;
};

// The event loop of the web view's thread on Linux's epoll. Qt's own dispatchers (GLib's and the
// Unix one) hand every registered socket to poll() at every wake-up, so with a thousand phones
// connected most of the thread's time went to asking a thousand sockets whether anything came.
// Here the kernel keeps the interest list and a wake-up costs what is ready. Timers (one or two
// per connection) are kept in order of their due time, so a wake-up looks at the due ones only.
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

    // Tells the handler about the descriptor from now on; false when the system will not.
    bool watch(int fd, EpollHandler* handler);
    // Before the descriptor is closed: no word of it reaches the handler from now on, not even
    // from the wake-up being handled.
    void unwatch(int fd, EpollHandler* handler);

private:
    using Clock = std::chrono::steady_clock;

    struct Watched {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
        QSocketNotifier* exception = nullptr;
        bool added = false;
    };
    struct TimerEntry {
        qint64 interval;
        Qt::TimerType type;
        QObject* object;
        Clock::time_point due;
    };

    void updateInterest(qintptr fd, Watched& watched);
    // Milliseconds until the next timer is due; -1 with none.
    [[nodiscard]] int nextTimeoutMs() const;
    bool fireTimers();

    int m_epoll = -1;
    int m_wake = -1;
    QHash<qintptr, Watched> m_sockets;
    void forgetTimer(int timerId, const TimerEntry& timer);

    QHash<int, TimerEntry> m_timers;
    std::set<std::pair<Clock::time_point, int>> m_due;
    QMultiHash<QObject*, int> m_timersOf;
    bool m_interrupted = false;
    // The events of the wake-up being handled, so that a handler unwatched meanwhile hears no more.
    epoll_event* m_batch = nullptr;
    int m_batchSize = 0;
};

} // namespace web
