// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "web/connection_gate.h"
#include "web/list_snapshot.h"

#include <QByteArray>
#include <QHostAddress>

#include <atomic>
#include <memory>

class Clock;
class QObject;
class QThread;

namespace web {

// The spectators' web view: a few fixed, read-only routes over the last published snapshot.
//   /             the page (with kvalvy.css, kvalvy.js and favicon.ico beside it, all from the
//                 program; the page names them relatively, so it works under a path prefix)
//   /list.json    the list on screen, with an ETag so that an unchanged poll costs a 304
// GET and HEAD only; any other path is 404 and nothing is ever read from a request's path. A
// browser that accepts gzip gets the bodies compressed. Browsers follow the list by polling.
//
// The server runs either in the caller's thread on the given clock (so that tests move its time
// by hand) or, as the program has it, in a thread of its own on a real clock there: the display
// hands each list over as an immutable snapshot and never waits for a browser. The JSON of a
// snapshot is made in the server's thread at the first request after it was published.
class WebServer final {
public:
    enum class Thread { Caller, Own };

    struct Counts {
        quint64 answered = 0;    // every answer, 304s and errors too
        quint64 notModified = 0; // 304s
    };

    explicit WebServer(Clock& clock, const ConnectionLimits& limits = {}, Thread thread = Thread::Caller);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens; false when the address or port cannot be had (it is logged). Listening already,
    // it stops first. Start and stop wait for the server's thread; nothing else does.
    bool start(const QHostAddress& address, quint16 port);
    // Stops listening and ends every connection.
    void stop();
    [[nodiscard]] bool listening() const { return m_listening; }
    [[nodiscard]] quint16 port() const { return m_port; }

    // Hands the list over; a copy of the snapshot's shared data, no JSON, no waiting. A tag
    // given is the list's ETag; without one the tag is a hash of the JSON.
    void publish(const ListSnapshot& snapshot, const QByteArray& tag = {});
    // The body that /list.json answers with now.
    [[nodiscard]] QByteArray published() const;

    // With public caching the list's answers say "public, max-age=1" (for a web cache in front),
    // instead of "no-cache".
    void setPublicCaching(bool on);
    // The reverse proxy in front: its connections have no cap of their own. Before start.
    void setTrustedProxy(const QHostAddress& proxy);
    // A folder that gets the page, its style, script and icon now and list.json at every
    // publish, each written whole and renamed into place (empty: none). Written in the server's
    // thread; false when the folder cannot be made or written.
    bool setMirrorFolder(const QString& folder);

    // Readable from any thread.
    [[nodiscard]] Counts counts() const;
    [[nodiscard]] ConnectionCounts connectionCounts() const;
    [[nodiscard]] int openConnections() const;
    [[nodiscard]] qint64 queuedBytes() const;
    // The thread that serves the browsers.
    [[nodiscard]] QThread* servingThread() const;

    struct Shared;
    struct Core;

private:
    template <typename F> void inServingThread(F&& work);
    void makeCore() const;

    std::shared_ptr<Shared> m_shared;
    Clock* m_clock;
    bool m_ownThread;
    // Made at the first use (see makeCore), so mutable for the const readers.
    mutable std::unique_ptr<QThread> m_thread;
    mutable QObject* m_context = nullptr; // lives in the serving thread
    mutable Core* m_core = nullptr;
    quint64 m_version = 0;
    bool m_listening = false;
    bool m_mirroring = false;
    quint16 m_port = 0;
};

} // namespace web
