// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/link_status.h"
#include "model/list_on_screen.h"
#include "web/connection_gate.h"
#include "web/list_snapshot.h"
#include "web/spectator_address.h"
#include "web/web_server.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
namespace model {
class LinkNews;
struct LinkReport;
class ShownList;
} // namespace model

namespace web {

// The web view as the program has it: the server, and the snapshot it serves, following the
// list on screen and the link's state. While the view is off nothing is made of them: the list
// is only held, and the snapshot made when someone reads it.
class WebView final : public QObject {
    Q_OBJECT

public:
    using WallClock = std::function<QDateTime()>;

    explicit WebView(Clock& clock, WallClock wallClock = &QDateTime::currentDateTime,
                     const ConnectionLimits& limits = {});

    // Follows the link's news and the list on screen from now on.
    void follow(const model::LinkNews& link);
    void follow(const model::ShownList& list);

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

    // A refresh has put this list on screen; "updated" (and the tag) move only when a page
    // would show it otherwise than the list before.
    void showList(const model::ListOnScreen& list);
    // The link's state; "since" moves only when the state changes.
    void setContact(ServerContact contact);
    void followLink(model::LinkStatus status);

    [[nodiscard]] const ListSnapshot& snapshot() const;
    // The list's ETag: this run's start and the count of changes published since.
    [[nodiscard]] QByteArray tag() const;
    // The server, with the snapshot published.
    [[nodiscard]] WebServer& server();

private:
    // Takes in the list last shown, if one came since, and publishes while listening.
    void bringUpToDate() const;

    WallClock m_wallClock;
    // Made up to date when read: the view's readers are const, the snapshot is only a cache.
    mutable WebServer m_server;
    mutable ListSnapshot m_snapshot;
    // The list shown since the snapshot was last made, and when: given, or to be read from the
    // list followed.
    mutable std::optional<model::ListOnScreen> m_shown;
    mutable const model::ShownList* m_followed = nullptr;
    mutable QDateTime m_shownAt;
    // The snapshot has changed since it was last published.
    mutable bool m_changed = false;
    mutable quint64 m_changes = 0;
    const QByteArray m_runTag;
    QUrl m_address;
    AddressWatch m_watch;
    std::function<void()> m_addressObserver;
};

} // namespace web
