// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"

#include "platform/timer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <unordered_map>

void Clock::fire(Timer& timer) {
    timer.tick();
}

struct RealClock::Impl {
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> timers;
    QElapsedTimer started;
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
    auto& qtimer = m_impl->timers[&timer];
    if (!qtimer) {
        qtimer = std::make_unique<QTimer>();
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer.get(), &QTimer::timeout, qtimer.get(), [&timer] { fire(timer); });
    }
    qtimer->start(intervalMs);
}

void RealClock::disarm(Timer& timer) {
    const auto it = m_impl->timers.find(&timer);
    if (it != m_impl->timers.end()) {
        it->second->stop();
    }
}

void RealClock::forget(Timer& timer) {
    const auto it = m_impl->timers.find(&timer);
    if (it != m_impl->timers.end()) {
        // A timer may go away from inside its own tick: let Qt delete the QTimer later.
        QTimer* qtimer = it->second.release();
        qtimer->stop();
        QObject::disconnect(qtimer, nullptr, nullptr, nullptr);
        qtimer->deleteLater();
        m_impl->timers.erase(it);
    }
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
