// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/service_watch.h"

#include "app/app_log.h"

#include <utility>

ServiceWatch::ServiceWatch(Clock& clock, ServiceNotifier notifier)
    : m_notifier(std::move(notifier))
    , m_ping(clock, m_notifier.watchdogPingMs()) {
    if (!m_notifier.enabled()) {
        return;
    }
    qCInfo(lcApp) << "under the service manager: notify socket" << m_notifier.socketPath()
                  << ", watchdog ping every" << m_notifier.watchdogPingMs() << "ms";
    // The ticks come from the event loop: they stop when it hangs.
    m_ping.onTick = [this] {
        m_notifier.watchdog();
    };
    m_ping.setEnabled(m_notifier.watchdogPingMs() > 0);
}

void ServiceWatch::windowUp() {
    if (m_ready || !m_notifier.enabled()) {
        return;
    }
    m_ready = true;
    if (!m_notifier.ready()) {
        qCWarning(lcApp) << "the service manager was not told that the program is ready";
    }
    m_notifier.status(QStringLiteral("Åskådarbilden visas"));
}
