// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/service_notify.h"
#include "platform/timer.h"

class Clock;

// The program under systemd's eye (the kiosk's unit, Type=notify with a watchdog): ready once
// its window is up, and a sign of life from the event loop at half the watchdog's time, so that
// a program whose event loop hangs is killed and started again. Outside a service it is idle.
class ServiceWatch {
public:
    ServiceWatch(Clock& clock, ServiceNotifier notifier);

    // The main window is up: tells "READY=1", once.
    void windowUp();
    [[nodiscard]] const ServiceNotifier& notifier() const { return m_notifier; }

private:
    ServiceNotifier m_notifier;
    Timer m_ping;
    bool m_ready = false;
};
