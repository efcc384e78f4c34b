// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/timer.h"

#include "platform/clock.h"

Timer::Timer(Clock& clock, int intervalMs, bool enabled)
    : m_clock(clock)
    , m_interval(intervalMs) {
    setEnabled(enabled);
}

Timer::~Timer() {
    m_clock.forget(*this);
}

void Timer::setInterval(int ms) {
    if (ms == m_interval) {
        return;
    }
    m_interval = ms;
    rearm();
}

void Timer::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    rearm();
}

void Timer::rearm() {
    if (m_enabled && m_interval > 0) {
        m_clock.arm(*this, m_interval);
    } else {
        m_clock.disarm(*this);
    }
}

void Timer::tick() {
    // The next tick is due one interval after this one, unless the handler says otherwise.
    rearm();
    if (onTick) {
        onTick();
    }
}
