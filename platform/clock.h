// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QtGlobal>

#include <map>
#include <memory>

class Timer;

// Where timers get their ticks from. The program runs on the real clock; tests run it on a
// virtual one that they advance by hand, so that 5 s or 20 s pass in no time at all.
class Clock {
public:
    virtual ~Clock() = default;

    // A timer asks to tick after the given number of milliseconds, counted from now.
    virtual void arm(Timer& timer, int intervalMs) = 0;
    virtual void disarm(Timer& timer) = 0;
    // The timer is going away.
    virtual void forget(Timer& timer) { disarm(timer); }
    // Milliseconds since some fixed moment of this clock.
    [[nodiscard]] virtual qint64 now() const = 0;

protected:
    static void fire(Timer& timer);
};

// Ticks from the event loop, to the microsecond: the armed timers in order of their due time,
// and one timerfd (a descriptor the system makes readable at the earliest due moment) watched by
// the thread's event loop. The toolkit's own timers wait in whole milliseconds, rounded up at
// every wait, so a tick came up to a millisecond late; a refresh 500 ms after a block's last byte
// came 0.5-1 ms later than designed. Without a timerfd, one toolkit timer for the earliest tick.
class RealClock final : public Clock {
public:
    RealClock();
    ~RealClock() override;
    void arm(Timer& timer, int intervalMs) override;
    void disarm(Timer& timer) override;
    void forget(Timer& timer) override;
    [[nodiscard]] qint64 now() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Time that moves only when a test (or the virtual yield) moves it.
class VirtualClock final : public Clock {
public:
    void arm(Timer& timer, int intervalMs) override;
    void disarm(Timer& timer) override;

    [[nodiscard]] qint64 now() const override { return m_now; }
    // Fires, in time order, every tick that falls within the next ms milliseconds.
    void advance(qint64 ms);
    // Moves the clock to the next tick and fires it; false when no timer is armed.
    bool fireNext();
    [[nodiscard]] bool hasArmedTimers() const { return !m_due.empty(); }

private:
    struct Key {
        qint64 due;
        quint64 order; // ticks due at the same moment fire in the order they were armed
        bool operator<(const Key& other) const {
            return due != other.due ? due < other.due : order < other.order;
        }
    };
    qint64 m_now = 0;
    quint64 m_nextOrder = 0;
    std::map<Key, Timer*> m_due;
    std::map<Timer*, Key> m_keys;
};
