// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <functional>

class Clock;

// A window timer as the toolkit has it: an interval, an enabled state and a tick that repeats
// every interval while the timer stays enabled. An interval of 0 never ticks.
class Timer {
public:
    Timer(Clock& clock, int intervalMs, bool enabled = false);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    [[nodiscard]] int Interval() const { return m_interval; }
    // The same interval again changes nothing; another one starts the count anew.
    void setInterval(int ms);

    [[nodiscard]] bool Enabled() const { return m_enabled; }
    // Enabling a running timer does not restart its count; disabling and enabling again does.
    void setEnabled(bool enabled);

    // What the timer's Timer event runs.
    std::function<void()> onTick;

private:
    friend class Clock;
    void tick();
    void rearm();

    Clock& m_clock;
    int m_interval;
    bool m_enabled = false;
};
