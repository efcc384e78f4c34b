// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

// Tells the service manager how the program is doing, over the notify socket that systemd names
// in NOTIFY_SOCKET (a unix datagram socket, "@" for the abstract namespace): "READY=1" once
// the program is up, "WATCHDOG=1" as a sign of life within the watchdog's time, "STOPPING=1",
// "STATUS=..." for `systemctl status`. Outside a service (no NOTIFY_SOCKET) it does nothing.
class ServiceNotifier {
public:
    // No socket: tells nothing.
    ServiceNotifier() = default;
    // The socket's path ("@name" for an abstract one) and the watchdog's time in microseconds,
    // 0 for none.
    ServiceNotifier(QString socketPath, qint64 watchdogUsec);

    // From NOTIFY_SOCKET, WATCHDOG_USEC and WATCHDOG_PID as systemd sets them for the service.
    [[nodiscard]] static ServiceNotifier fromEnvironment();

    [[nodiscard]] bool enabled() const { return !m_socketPath.isEmpty(); }
    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }
    // How often to give a sign of life: half the watchdog's time; 0 when there is no watchdog.
    [[nodiscard]] int watchdogPingMs() const;

    // One datagram, e.g. "READY=1"; false when it could not be sent (or there is no socket).
    bool send(const QByteArray& message) const;
    bool ready() const { return send("READY=1"); }
    bool watchdog() const { return send("WATCHDOG=1"); }
    bool status(const QString& text) const { return send("STATUS=" + text.toUtf8()); }

private:
    QString m_socketPath;
    qint64 m_watchdogUsec = 0;
};
