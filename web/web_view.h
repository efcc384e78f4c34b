// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "web/connection_gate.h"
#include "web/list_snapshot.h"
#include "web/spectator_address.h"
#include "web/web_server.h"

#include <QDateTime>
#include <QHostAddress>
#include <QUrl>

#include <functional>

class Clock;

namespace web {

// The web view as the program has it: the server, and the snapshot it serves, kept up to date
// from the display's refreshes and the link's changes of state.
class WebView {
public:
    using WallClock = std::function<QDateTime()>;

    explicit WebView(Clock& clock, WallClock wallClock = &QDateTime::currentDateTime,
                     const ConnectionLimits& limits = {});

    // Listens; false when the address or port cannot be had (it is logged, the display goes on).
    bool start(const QHostAddress& bind, quint16 port);
    void stop();
    [[nodiscard]] bool running() const { return m_server.listening(); }
    // The address for spectators; empty unless listening. It follows the machine's addresses.
    [[nodiscard]] QUrl address() const { return m_address; }
    // Every address for spectators, the hall's network first; empty unless listening.
    [[nodiscard]] const QList<QUrl>& addresses() const { return m_watch.addresses(); }
    // Called when the addresses changed while listening.
    void setAddressObserver(std::function<void()> observer) { m_addressObserver = std::move(observer); }

    // A refresh has put this list on screen.
    void showList(const ListOnScreen& list);
    // The link's state; "since" moves only when the state changes.
    void setContact(ServerContact contact);

    [[nodiscard]] const ListSnapshot& snapshot() const { return m_snapshot; }
    [[nodiscard]] WebServer& server() { return m_server; }

private:
    WallClock m_wallClock;
    WebServer m_server;
    ListSnapshot m_snapshot;
    QUrl m_address;
    AddressWatch m_watch;
    std::function<void()> m_addressObserver;
};

} // namespace web
