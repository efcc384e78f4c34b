// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QtGlobal>

#include <optional>

// TCP keep-alive on the connection to the server. The client never sends, so a server whose
// computer vanishes (a cable pulled, the power lost: no FIN, no reset) would never be noticed;
// with keep-alive the system asks the server after idleSeconds without a packet, every
// intervalSeconds, and after probes unanswered asks the connection is broken, and the socket
// reports it. 10 + 3 x 5 s: a vanished server is noticed within 25 s.
struct KeepAlive {
    int idleSeconds = 10;
    int intervalSeconds = 5;
    int probes = 3;

    // The longest a vanished server goes unnoticed.
    [[nodiscard]] int noticedWithinSeconds() const { return idleSeconds + intervalSeconds * probes; }
    bool operator==(const KeepAlive&) const = default;
};

// Turns keep-alive on for a connected socket; false when the system refuses any of it.
bool setKeepAlive(qintptr descriptor, const KeepAlive& keepAlive);
// The keep-alive a socket has, or none when it is off or cannot be read.
[[nodiscard]] std::optional<KeepAlive> keepAliveOf(qintptr descriptor);
