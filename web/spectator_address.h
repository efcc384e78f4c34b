// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QHostAddress>
#include <QList>
#include <QUrl>

namespace web {

// The address that spectators type or scan to reach the web view. Listening on one address, it
// is that address; listening on all, it is the first of the machine's addresses that a phone on
// the hall's network can reach (IPv4 before IPv6, never loopback or link-local), or 127.0.0.1
// when the machine has none. The port is left out when it is HTTP's own 80.
[[nodiscard]] QUrl spectatorAddress(const QHostAddress& bound, quint16 port,
                                    const QList<QHostAddress>& machine);

// The same with the addresses of the machine's interfaces that are up.
[[nodiscard]] QUrl spectatorAddress(const QHostAddress& bound, quint16 port);

} // namespace web
