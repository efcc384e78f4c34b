// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/service_notify.h"

#include <QtGlobal>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

ServiceNotifier::ServiceNotifier(QString socketPath, qint64 watchdogUsec)
    : m_socketPath(std::move(socketPath))
    , m_watchdogUsec(watchdogUsec) {}

ServiceNotifier ServiceNotifier::fromEnvironment() {
    const QString path = qEnvironmentVariable("NOTIFY_SOCKET");
    bool ok = false;
    qint64 watchdogUsec = qEnvironmentVariable("WATCHDOG_USEC").toLongLong(&ok);
    if (!ok || watchdogUsec < 0) {
        watchdogUsec = 0;
    }
    // The watchdog is meant for the process named, when one is.
    const QString pid = qEnvironmentVariable("WATCHDOG_PID");
    if (!pid.isEmpty() && pid.toLongLong() != static_cast<qint64>(::getpid())) {
        watchdogUsec = 0;
    }
    return {path, watchdogUsec};
}

int ServiceNotifier::watchdogPingMs() const {
    if (m_watchdogUsec <= 0) {
        return 0;
    }
    constexpr qint64 Day = qint64(24) * 3600 * 1000;
    return static_cast<int>(std::clamp(m_watchdogUsec / 2000, qint64(1), Day));
}

bool ServiceNotifier::send(const QByteArray& message) const {
    if (!enabled()) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray path = m_socketPath.toLocal8Bit();
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path.startsWith('@')) {
        // An abstract socket: a leading NUL and no terminating one.
        address.sun_path[0] = '\0';
    } else {
        ++length;
    }
    const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return false;
    }
    const ssize_t sent = ::sendto(descriptor, message.constData(), static_cast<std::size_t>(message.size()),
                                  MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), length);
    ::close(descriptor);
    return sent == message.size();
}
