// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/link_status.h"
#include "model/list_on_screen.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace web {

// How things stand between the display and the results server.
enum class ServerContact {
    Waiting,   // not connected yet since the program started
    Connected, // the list on screen is live
    Lost,      // the list on screen is the last one received
};

// How the spectators' page tells the link's state after this change: live while connected; lost
// from a loss, through the countdown and the attempts, until the next connect; waiting until the
// first connect.
[[nodiscard]] ServerContact contactAfter(ServerContact current, model::LinkStatus status);

// The list on screen and how live it is: a plain value that the web view fills in and the server
// only reads. Two snapshots are alike when a page would show them alike.
struct ListSnapshot {
    // The display's own value: its strings and untouched rows are shared, not copied.
    model::ListOnScreen list;
    QDateTime updated; // when the list last changed on screen; invalid before the first list
    ServerContact contact = ServerContact::Waiting;
    QDateTime contactSince;
    friend bool operator==(const ListSnapshot& a, const ListSnapshot& b) {
        return a.updated == b.updated && a.contact == b.contact && a.contactSince == b.contactSince &&
               model::readsAlike(a.list, b.list);
    }
};

// The snapshot as the browsers read it: compact UTF-8 JSON, every text a JSON string.
[[nodiscard]] QByteArray toJson(const ListSnapshot& snapshot);

[[nodiscard]] QString kindName(model::ColumnKind kind);
[[nodiscard]] QString contactName(ServerContact contact);

} // namespace web
