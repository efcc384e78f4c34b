// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"

#include "platform/timer.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <map>
#include <unordered_map>

#include <sys/timerfd.h>
#include <unistd.h>

void Clock::fire(Timer& timer) {
    timer.tick();
}

namespace {

// The monotonic clock in nanoseconds, the clock timerfd and QElapsedTimer count on.
qint64 monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

constexpr qint64 NsPerMs = 1'000'000;

} // namespace

struct RealClock::Impl {
    struct Key {
        qint64 dueNs;
        quint64 order; // ticks due at the same moment fire in the order they were armed
        bool operator<(const Key& other) const {
            return dueNs != other.dueNs ? dueNs < other.dueNs : order < other.order;
        }
    };
    std::map<Key, Timer*> due;
    std::unordered_map<Timer*, Key> keys;
    quint64 nextOrder = 0;
    QElapsedTimer started;

    // The alarm for the earliest tick, made in the thread of the first timer armed.
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::unique_ptr<QTimer> fallback;
    // The due time the alarm is set to; -1 with none set.
    qint64 alarmNs = -1;

    ~Impl() {
        notifier.reset();
        if (fd >= 0) {
            ::close(fd);
        }
    }

    void makeAlarm() {
        if (notifier || fallback) {
            return;
        }
        fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd >= 0) {
            notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [this] {
                quint64 expirations = 0;
                while (::read(fd, &expirations, sizeof expirations) < 0 && errno == EINTR) {
                }
                alarmNs = -1;
                fireDue();
            });
        } else {
            fallback = std::make_unique<QTimer>();
            fallback->setTimerType(Qt::PreciseTimer);
            fallback->setSingleShot(true);
            QObject::connect(fallback.get(), &QTimer::timeout, fallback.get(), [this] {
                alarmNs = -1;
                fireDue();
            });
        }
    }

    // Sets the alarm to the earliest tick, or clears it with none armed.
    void setAlarm() {
        const qint64 earliest = due.empty() ? -1 : due.begin()->first.dueNs;
        if (earliest == alarmNs) {
            return;
        }
        alarmNs = earliest;
        if (fd >= 0) {
            itimerspec when{};
            if (earliest >= 0) {
                // An absolute time: 0 would clear the alarm, and a time passed fires at once.
                when.it_value.tv_sec = static_cast<time_t>(earliest / 1'000'000'000);
                when.it_value.tv_nsec = static_cast<long>(earliest % 1'000'000'000);
                if (when.it_value.tv_sec == 0 && when.it_value.tv_nsec == 0) {
                    when.it_value.tv_nsec = 1;
                }
            }
            timerfd_settime(fd, TFD_TIMER_ABSTIME, &when, nullptr);
        } else if (fallback) {
            if (earliest < 0) {
                fallback->stop();
            } else {
                const qint64 left = std::max<qint64>(earliest - monotonicNs(), 0);
                fallback->start(static_cast<int>((left + NsPerMs - 1) / NsPerMs));
            }
        }
    }

    // Fires every tick that is due, earliest first. A tick may arm, disarm or forget any timer,
    // and may run an event loop of its own (a message box) in which later ticks come as usual.
    void fireDue() {
        while (!due.empty() && due.begin()->first.dueNs <= monotonicNs()) {
            const auto first = due.begin();
            Timer* timer = first->second;
            keys.erase(timer);
            due.erase(first);
            setAlarm();
            fire(*timer);
        }
        setAlarm();
    }
};

RealClock::RealClock()
    : m_impl(std::make_unique<Impl>()) {
    m_impl->started.start();
}

qint64 RealClock::now() const {
    return m_impl->started.elapsed();
}

RealClock::~RealClock() = default;

void RealClock::arm(Timer& timer, int intervalMs) {
    m_impl->makeAlarm();
    const auto old = m_impl->keys.find(&timer);
    if (old != m_impl->keys.end()) {
        m_impl->due.erase(old->second);
        m_impl->keys.erase(old);
    }
    const Impl::Key key{monotonicNs() + intervalMs * NsPerMs, m_impl->nextOrder++};
    m_impl->due.emplace(key, &timer);
    m_impl->keys.emplace(&timer, key);
    m_impl->setAlarm();
}

void RealClock::disarm(Timer& timer) {
    const auto it = m_impl->keys.find(&timer);
    if (it != m_impl->keys.end()) {
        m_impl->due.erase(it->second);
        m_impl->keys.erase(it);
        m_impl->setAlarm();
    }
}

void RealClock::forget(Timer& timer) {
    disarm(timer);
}

void VirtualClock::arm(Timer& timer, int intervalMs) {
    disarm(timer);
    const Key key{m_now + intervalMs, m_nextOrder++};
    m_due.emplace(key, &timer);
    m_keys.emplace(&timer, key);
}

void VirtualClock::disarm(Timer& timer) {
    const auto it = m_keys.find(&timer);
    if (it != m_keys.end()) {
        m_due.erase(it->second);
        m_keys.erase(it);
    }
}

void VirtualClock::advance(qint64 ms) {
    const qint64 target = m_now + ms;
    while (!m_due.empty() && m_due.begin()->first.due <= target) {
        fireNext();
    }
    if (m_now < target) {
        m_now = target;
    }
}

bool VirtualClock::fireNext() {
    if (m_due.empty()) {
        return false;
    }
    const auto first = m_due.begin();
    Timer* timer = first->second;
    m_now = std::max(m_now, first->first.due);
    m_keys.erase(timer);
    m_due.erase(first);
    fire(*timer);
    return true;
}
