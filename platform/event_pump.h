// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

class VirtualClock;

// The toolkit's yield, and the sleep of a wait.
class EventPump {
public:
    virtual ~EventPump() = default;
    // Lets the event loop deliver every pending event, then returns; never blocks.
    virtual void yield() = 0;
    // Sleeps until the next event arrives and delivers it; returns at once when one is pending.
    // A wait calls it when a round of yields changed nothing, so that it re-checks after every
    // event without spinning a core.
    virtual void waitForNextEvent() = 0;
};

class RealEventPump final : public EventPump {
public:
    void yield() override;
    void waitForNextEvent() override;
};

// Delivers what is pending; the sleep of a wait moves the virtual clock on to its next tick.
class VirtualEventPump final : public EventPump {
public:
    explicit VirtualEventPump(VirtualClock& clock)
        : m_clock(clock) {}
    void yield() override;
    void waitForNextEvent() override;

private:
    VirtualClock& m_clock;
    int m_idleWaits = 0;
};
