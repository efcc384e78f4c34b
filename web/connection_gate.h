// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "web/http_request.h"

#include <QHostAddress>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class Clock;

namespace web {

// What one spectator's browser may take of the program. The memory that connections may hold is
// bounded by these: each at most maxRequestBytes of its requests unparsed (the rest waits in the
// system's buffer) and, once more than maxQueuedBytes of answers wait for it, no further request
// of it is read; bodies are shared between connections, one copy per version of the list. 2,000
// connections therefore hold at most 2,000 × (16 + 8) KiB ≈ 47 MiB besides the bodies.
struct ConnectionLimits {
    int maxOpen = 2000;                 // connections open at once; more are refused with a 503
    int maxPerAddress = 8;              // from one client address (loopback and the proxy exempt)
    qint64 maxRequestBytes = 16 * 1024; // one request's head and any body it carries
    int idleMs = 15000;                 // without an answer, before the connection is closed
    int stuckMs = 10000;                // answers waiting and not one byte of them read
    qint64 maxQueuedBytes = 8 * 1024;   // answers waiting beyond which no further request is read
    int busyPercent = 75;               // above this share of maxOpen the house counts as busy...
    int busyKeepAliveMs = 2000;         // ...and an answered connection older than this is closed
    int retryAfterSeconds = 2;          // what a 503 asks the browser to wait
    QHostAddress trustedProxy;          // a reverse proxy in front: its connections have no cap
    bool loopbackExempt = true;         // connections from this machine have no cap of their own
};

struct ConnectionCounts {
    quint64 accepted = 0;
    quint64 refused = 0;    // over the cap
    quint64 crowded = 0;    // over the cap of one client address
    quint64 oversize = 0;   // closed for sending too much
    quint64 idle = 0;       // closed for going quiet
    quint64 stuck = 0;      // closed for not reading its answers
    quint64 turnedOver = 0; // closed after an answer to make room in a busy house
};

// What a request is answered with; the connection adds the framing (Connection, the end of the
// head) and writes the head and the body in one system call, both shared with every other answer
// of them.
struct HttpAnswer {
    QByteArray head; // status line and headers, each line ending in CR LF, no empty line
    QByteArray body;
    bool withBody = true; // false for HEAD and 304
    bool close = false;   // the connection ends after this answer
};

using Answerer = std::function<HttpAnswer(const ParsedRequest&)>;

// The listening socket of the web view: it lets in at most maxOpen connections and at most
// maxPerAddress from one address, refuses the rest with a 503 at once, and closes a connection
// that sends too much, or that goes idleMs without an answer, or whose browser leaves its answers
// unread for stuckMs. It waits on no browser. Lives in one thread.
//
// The connections are plain non-blocking sockets. On the web thread's epoll loop each is watched
// by the loop itself, edge-triggered, so that a poll costs one read and one write; on any other
// event loop (Qt's own, as in the tests) through a QSocketNotifier each way.
class ConnectionGate final {
public:
    ConnectionGate(Clock& clock, const ConnectionLimits& limits, Answerer answerer);
    ~ConnectionGate();
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;

    // Listens on the address (any address: IPv6 and IPv4 both where the system has them); false
    // with errorString() when it cannot. Listening already, it stops first.
    bool listen(const QHostAddress& address, quint16 port);
    [[nodiscard]] quint16 serverPort() const;
    [[nodiscard]] QString errorString() const;
    // Stops listening; the connections stay.
    void close();

    // Readable from any thread.
    [[nodiscard]] int openConnections() const;
    [[nodiscard]] ConnectionCounts counts() const;
    // Bytes of answers waiting in the program for browsers to read them.
    [[nodiscard]] qint64 queuedBytes() const;

    // Ends every open connection at once; listening is the caller's.
    void closeAll();
    void setTrustedProxy(const QHostAddress& proxy);

    struct State;

private:
    std::unique_ptr<State> m_state;
};

} // namespace web
