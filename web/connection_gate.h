// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QTcpServer>

#include <memory>

class Clock;
class QTcpSocket;

namespace web {

// What one spectator's browser may take of the program.
struct ConnectionLimits {
    int maxOpen = 500;                  // connections open at once; more are refused
    qint64 maxRequestBytes = 16 * 1024; // received without an answer, on one connection
    int idleMs = 15000;                 // without an answer, before the connection is closed
    qint64 maxUnsentBytes = 1 << 20;    // answers waiting for a browser that does not read
};

// The listening socket of the web view: it lets in at most maxOpen connections, refuses the rest
// with a short answer, and closes a connection that sends too much, or that goes idleMs without
// an answer, or whose browser stops reading. It waits on no browser.
class ConnectionGate final : public QTcpServer {
public:
    struct Counts {
        quint64 accepted = 0;
        quint64 refused = 0;  // over the cap
        quint64 oversize = 0; // closed for sending too much
        quint64 idle = 0;     // closed for going quiet
        quint64 stuck = 0;    // closed for not reading its answers
    };

    ConnectionGate(Clock& clock, const ConnectionLimits& limits, QObject* parent = nullptr);
    ~ConnectionGate() override;

    [[nodiscard]] int openConnections() const;
    [[nodiscard]] Counts counts() const;

    // An answer went out on the socket: its idle time and its request bytes start again.
    void answered(QTcpSocket* socket);
    // Ends every open connection at once; listening is the caller's.
    void closeAll();

    struct State;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Clock& m_clock;
    std::shared_ptr<State> m_state;
};

} // namespace web
