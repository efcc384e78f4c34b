// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/epoll_dispatcher.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSocketNotifier>
#include <QTimerEvent>

#include <algorithm>
#include <array>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace web {

namespace {
constexpr int EventsPerWake = 256;

// What an event names: a descriptor of Qt's notifiers (shifted left) or one of the loop's own
// handlers (its address, which is even, with the lowest bit set).
quint64 descriptorKey(int fd) {
    return (quint64(fd) + 1) << 1;
}
quint64 handlerKey(EpollHandler* handler) {
    return quint64(reinterpret_cast<quintptr>(handler)) | 1u;
}
} // namespace

EpollDispatcher::EpollDispatcher()
    : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
    , m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = descriptorKey(m_wake);
    ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, m_wake, &event);
}

EpollDispatcher::~EpollDispatcher() {
    ::close(m_wake);
    ::close(m_epoll);
}

void EpollDispatcher::updateInterest(qintptr fd, Watched& watched) {
    epoll_event event{};
    event.data.u64 = descriptorKey(int(fd));
    event.events = (watched.read != nullptr ? EPOLLIN : 0u) | (watched.write != nullptr ? EPOLLOUT : 0u) |
                   (watched.exception != nullptr ? EPOLLPRI : 0u);
    if (event.events == 0) {
        if (watched.added) {
            ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, int(fd), &event);
        }
        m_sockets.remove(fd);
        return;
    }
    ::epoll_ctl(m_epoll, watched.added ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, int(fd), &event);
    watched.added = true;
}

void EpollDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
    Watched& watched = m_sockets[notifier->socket()];
    switch (notifier->type()) {
    case QSocketNotifier::Read:
        watched.read = notifier;
        break;
    case QSocketNotifier::Write:
        watched.write = notifier;
        break;
    case QSocketNotifier::Exception:
        watched.exception = notifier;
        break;
    }
    updateInterest(notifier->socket(), watched);
}

void EpollDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
    const auto found = m_sockets.find(notifier->socket());
    if (found == m_sockets.end()) {
        return;
    }
    Watched& watched = found.value();
    for (QSocketNotifier** slot : {&watched.read, &watched.write, &watched.exception}) {
        if (*slot == notifier) {
            *slot = nullptr;
        }
    }
    updateInterest(notifier->socket(), watched);
}

bool EpollDispatcher::watch(int fd, EpollHandler* handler) {
    epoll_event event{};
    event.data.u64 = handlerKey(handler);
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    return ::epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

void EpollDispatcher::unwatch(int fd, EpollHandler* handler) {
    epoll_event event{};
    ::epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, &event);
    const quint64 key = handlerKey(handler);
    for (int i = 0; i < m_batchSize; ++i) {
        if (m_batch[i].data.u64 == key) {
            m_batch[i].data.u64 = 0;
        }
    }
}

void EpollDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject* object) {
    const Clock::time_point due = Clock::now() + std::chrono::milliseconds(interval);
    m_timers.insert(timerId, {interval, timerType, object, due});
    m_due.insert({due, timerId});
    m_timersOf.insert(object, timerId);
}

void EpollDispatcher::forgetTimer(int timerId, const TimerEntry& timer) {
    m_due.erase({timer.due, timerId});
    m_timersOf.remove(timer.object, timerId);
}

bool EpollDispatcher::unregisterTimer(int timerId) {
    const auto found = m_timers.find(timerId);
    if (found == m_timers.end()) {
        return false;
    }
    forgetTimer(timerId, found.value());
    m_timers.erase(found);
    return true;
}

bool EpollDispatcher::unregisterTimers(QObject* object) {
    const QList<int> ids = m_timersOf.values(object);
    for (const int id : ids) {
        unregisterTimer(id);
    }
    return !ids.isEmpty();
}

QList<QAbstractEventDispatcher::TimerInfo> EpollDispatcher::registeredTimers(QObject* object) const {
    QList<TimerInfo> result;
    for (const int id : m_timersOf.values(object)) {
        const TimerEntry& timer = m_timers[id];
        result.append(TimerInfo(id, int(timer.interval), timer.type));
    }
    return result;
}

int EpollDispatcher::remainingTime(int timerId) {
    const auto found = m_timers.constFind(timerId);
    if (found == m_timers.constEnd()) {
        return -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(found->due - Clock::now());
    return int(std::max<qint64>(0, left.count()));
}

void EpollDispatcher::wakeUp() {
    const quint64 one = 1;
    // A full counter is a wake-up already pending.
    [[maybe_unused]] const ssize_t written = ::write(m_wake, &one, sizeof one);
}

void EpollDispatcher::interrupt() {
    m_interrupted = true;
    wakeUp();
}

int EpollDispatcher::nextTimeoutMs() const {
    if (m_due.empty()) {
        return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(m_due.begin()->first - Clock::now());
    return left.count() <= 0 ? 0 : int((left.count() + 999) / 1000);
}

bool EpollDispatcher::fireTimers() {
    const Clock::time_point now = Clock::now();
    // The due ones first, since a timer event may start or stop any timer, itself included; each
    // fires at most once a pass.
    QList<int> due;
    for (auto it = m_due.begin(); it != m_due.end() && it->first <= now; ++it) {
        due.append(it->second);
    }
    for (const int id : due) {
        const auto found = m_timers.find(id);
        if (found == m_timers.end()) {
            continue;
        }
        m_due.erase({found->due, id});
        found->due = std::max(found->due + std::chrono::milliseconds(found->interval), now);
        m_due.insert({found->due, id});
        QObject* object = found->object;
        QTimerEvent event(id);
        QCoreApplication::sendEvent(object, &event);
    }
    return !due.isEmpty();
}

bool EpollDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
    m_interrupted = false;
    // Nobody listens to these in the web thread, as a rule: a wake-up does not pay for telling.
    static const QMetaMethod awakeSignal = QMetaMethod::fromSignal(&QAbstractEventDispatcher::awake);
    static const QMetaMethod aboutToBlockSignal =
        QMetaMethod::fromSignal(&QAbstractEventDispatcher::aboutToBlock);
    if (isSignalConnected(awakeSignal)) {
        emit awake();
    }
    QCoreApplication::sendPostedEvents();
    if (m_interrupted) {
        return false;
    }
    const bool wait = flags.testFlag(QEventLoop::WaitForMoreEvents);
    int timeout = wait ? nextTimeoutMs() : 0;
    if (wait) {
        if (isSignalConnected(aboutToBlockSignal)) {
            emit aboutToBlock();
        }
    }
    std::array<epoll_event, EventsPerWake> events; // filled by the wait, not cleared before it
    const int ready = ::epoll_wait(m_epoll, events.data(), EventsPerWake, timeout);
    m_batch = events.data();
    m_batchSize = std::max(ready, 0);
    bool handled = false;
    for (int i = 0; i < ready && !m_interrupted; ++i) {
        const quint64 key = events[size_t(i)].data.u64;
        const quint32 what = events[size_t(i)].events;
        if ((key & 1u) != 0) {
            reinterpret_cast<EpollHandler*>(quintptr(key & ~quint64(1)))->ready(what);
            handled = true;
            continue;
        }
        if (key == 0) { // a handler unwatched during this wake-up
            continue;
        }
        const int fd = int(key >> 1) - 1;
        if (fd == m_wake) {
            quint64 count = 0;
            [[maybe_unused]] const ssize_t taken = ::read(m_wake, &count, sizeof count);
            continue;
        }
        // A closed or failed socket is told through the notifiers that watch it.
        const bool broken = (what & (EPOLLERR | EPOLLHUP)) != 0;
        for (const QSocketNotifier::Type type :
             {QSocketNotifier::Read, QSocketNotifier::Write, QSocketNotifier::Exception}) {
            // Looked up anew each time: a handler may take any notifier away.
            const auto found = m_sockets.constFind(fd);
            if (found == m_sockets.constEnd()) {
                break;
            }
            QSocketNotifier* notifier = type == QSocketNotifier::Read    ? found->read
                                        : type == QSocketNotifier::Write ? found->write
                                                                         : found->exception;
            const bool wanted =
                type == QSocketNotifier::Read ? (what & EPOLLIN) != 0 || broken
                : type == QSocketNotifier::Write
                    ? (what & EPOLLOUT) != 0 || broken
                    : (what & EPOLLPRI) != 0 || (broken && found->read == nullptr && found->write == nullptr);
            if (notifier != nullptr && wanted) {
                QEvent event(QEvent::SockAct);
                QCoreApplication::sendEvent(notifier, &event);
                handled = true;
            }
        }
    }
    m_batch = nullptr;
    m_batchSize = 0;
    return fireTimers() || handled;
}

} // namespace web
