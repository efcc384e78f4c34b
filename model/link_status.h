// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

namespace model {

// How the link stands, for those who follow it (a status line, a web page).
enum class LinkStatus {
    Connecting,
    Connected,
    Lost,
    // The reconnect countdown ticked; the seconds left come with it.
    Countdown,
    Reconnecting,
};

// One change of the link's state as it is told.
struct LinkReport {
    LinkStatus status = LinkStatus::Connecting;
    // Seconds left of the reconnect countdown.
    int secondsLeft = 0;
    // The server's computer name or IP address, as the operator gave it.
    QString server;
};

} // namespace model
