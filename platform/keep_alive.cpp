// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/keep_alive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

bool setOption(qintptr descriptor, int level, int name, int value) {
    return ::setsockopt(static_cast<int>(descriptor), level, name, &value, sizeof value) == 0;
}

std::optional<int> option(qintptr descriptor, int level, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    if (::getsockopt(static_cast<int>(descriptor), level, name, &value, &length) != 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool setKeepAlive(qintptr descriptor, const KeepAlive& keepAlive) {
    // Each setting by itself, so that one refused leaves the others in place.
    bool all = setOption(descriptor, IPPROTO_TCP, TCP_KEEPIDLE, keepAlive.idleSeconds);
    all = setOption(descriptor, IPPROTO_TCP, TCP_KEEPINTVL, keepAlive.intervalSeconds) && all;
    all = setOption(descriptor, IPPROTO_TCP, TCP_KEEPCNT, keepAlive.probes) && all;
    all = setOption(descriptor, SOL_SOCKET, SO_KEEPALIVE, 1) && all;
    return all;
}

std::optional<KeepAlive> keepAliveOf(qintptr descriptor) {
    const std::optional<int> on = option(descriptor, SOL_SOCKET, SO_KEEPALIVE);
    const std::optional<int> idle = option(descriptor, IPPROTO_TCP, TCP_KEEPIDLE);
    const std::optional<int> interval = option(descriptor, IPPROTO_TCP, TCP_KEEPINTVL);
    const std::optional<int> probes = option(descriptor, IPPROTO_TCP, TCP_KEEPCNT);
    if (!on || *on == 0 || !idle || !interval || !probes) {
        return std::nullopt;
    }
    return KeepAlive{*idle, *interval, *probes};
}
