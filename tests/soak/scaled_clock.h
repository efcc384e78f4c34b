// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <unordered_map>

// The real clock, run faster: every interval the program asks for passes in 1/scale of its time,
// and now() counts scale milliseconds for each real one. The program's timers keep their order
// and proportions while the socket and the feed stay in real time, so that a long run of
// reconnection countdowns and refreshes fits into minutes.
class ScaledClock final : public Clock {
public:
    explicit ScaledClock(int scale)
        : m_scale(std::max(1, scale)) {
        m_started.start();
    }
    ~ScaledClock() override = default;

    void arm(Timer& timer, int intervalMs) override {
        auto& qtimer = m_timers[&timer];
        if (!qtimer) {
            qtimer = std::make_unique<QTimer>();
            qtimer->setTimerType(Qt::PreciseTimer);
            QObject::connect(qtimer.get(), &QTimer::timeout, qtimer.get(), [&timer] { fire(timer); });
        }
        qtimer->start(std::max(1, intervalMs / m_scale));
    }
    void disarm(Timer& timer) override {
        if (const auto it = m_timers.find(&timer); it != m_timers.end()) {
            it->second->stop();
        }
    }
    void forget(Timer& timer) override {
        if (const auto it = m_timers.find(&timer); it != m_timers.end()) {
            // A timer may go away from inside its own tick.
            QTimer* qtimer = it->second.release();
            qtimer->stop();
            QObject::disconnect(qtimer, nullptr, nullptr, nullptr);
            qtimer->deleteLater();
            m_timers.erase(it);
        }
    }
    [[nodiscard]] qint64 now() const override { return m_started.elapsed() * m_scale; }
    [[nodiscard]] int scale() const { return m_scale; }

private:
    int m_scale;
    QElapsedTimer m_started;
    std::unordered_map<Timer*, std::unique_ptr<QTimer>> m_timers;
};
