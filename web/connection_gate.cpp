// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/connection_gate.h"

#include "platform/clock.h"
#include "platform/timer.h"
#include "web/web_log.h"

#include <QHash>
#include <QTcpSocket>

namespace web {

namespace {

class Visitor;

// The answer for a browser that comes when every place is taken. Written before its request is
// read, as a server may answer early; the headers are those of every other answer.
QByteArray fullHouseAnswer() {
    const QByteArray body = QStringLiteral("För många besökare just nu. Försök igen om en stund.\n").toUtf8();
    return QByteArrayLiteral("HTTP/1.1 503 Service Unavailable\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "Content-Security-Policy: default-src 'self'\r\n"
                             "X-Content-Type-Options: nosniff\r\n"
                             "Cache-Control: no-cache\r\n"
                             "Retry-After: 10\r\n"
                             "Connection: close\r\n"
                             "Content-Length: ") +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

struct ConnectionGate::State {
    ConnectionLimits limits;
    int open = 0;
    Counts counts;
    QHash<QTcpSocket*, Visitor*> visitors;
    bool fullHouseLogged = false;
};

namespace {

// One browser's connection, watched for the limits. A child of its socket, so it goes with it;
// the state is shared so that sockets that outlive the gate still find it.
class Visitor final : public QObject {
public:
    Visitor(QTcpSocket& socket, Clock& clock, std::shared_ptr<ConnectionGate::State> state, bool counted)
        : QObject(&socket)
        , m_socket(socket)
        , m_state(std::move(state))
        , m_counted(counted)
        , m_idle(clock, m_state->limits.idleMs, true) {
        m_state->visitors.insert(&m_socket, this);
        if (m_counted) {
            ++m_state->open;
        }
        m_idle.onTick = [this] {
            ++m_state->counts.idle;
            close();
        };
        // Connected before the HTTP server connects its own: the bytes are counted before they
        // are parsed.
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { received(); });
    }

    ~Visitor() override {
        m_state->visitors.remove(&m_socket);
        if (m_counted) {
            --m_state->open;
        }
    }

    void answered() {
        m_bytesSinceAnswer = 0;
        m_idle.setEnabled(false);
        m_idle.setEnabled(true);
        if (m_socket.bytesToWrite() > m_state->limits.maxUnsentBytes) {
            ++m_state->counts.stuck;
            m_socket.abort();
        }
    }

private:
    void received() {
        m_bytesSinceAnswer += m_socket.bytesAvailable();
        if (m_bytesSinceAnswer > m_state->limits.maxRequestBytes) {
            ++m_state->counts.oversize;
            // The HTTP server's own slot, still to come in this signal, must not read a closed socket.
            disconnect(&m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
            m_socket.abort();
        }
    }

    void close() {
        m_idle.setEnabled(false);
        // A browser that has not read what it was sent would hold a graceful close open.
        if (m_socket.bytesToWrite() > 0) {
            m_socket.abort();
        } else {
            m_socket.disconnectFromHost();
        }
    }

    QTcpSocket& m_socket;
    std::shared_ptr<ConnectionGate::State> m_state;
    bool m_counted;
    Timer m_idle;
    qint64 m_bytesSinceAnswer = 0;
};

} // namespace

ConnectionGate::ConnectionGate(Clock& clock, const ConnectionLimits& limits, QObject* parent)
    : QTcpServer(parent)
    , m_clock(clock)
    , m_state(std::make_shared<State>()) {
    m_state->limits = limits;
}

ConnectionGate::~ConnectionGate() = default;

int ConnectionGate::openConnections() const {
    return m_state->open;
}

ConnectionGate::Counts ConnectionGate::counts() const {
    return m_state->counts;
}

void ConnectionGate::answered(QTcpSocket* socket) {
    if (Visitor* visitor = m_state->visitors.value(socket)) {
        visitor->answered();
    }
}

void ConnectionGate::closeAll() {
    // Aborting deletes visitors, which takes them out of the table: go over a copy.
    const QList<QTcpSocket*> sockets = m_state->visitors.keys();
    for (QTcpSocket* socket : sockets) {
        socket->abort();
    }
}

void ConnectionGate::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_state->open >= m_state->limits.maxOpen) {
        ++m_state->counts.refused;
        if (!m_state->fullHouseLogged) {
            qCWarning(lcWeb) << "Web view: all" << m_state->limits.maxOpen
                             << "connections taken, refusing more";
            m_state->fullHouseLogged = true;
        }
        new Visitor(*socket, m_clock, m_state, false);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write(fullHouseAnswer());
        socket->disconnectFromHost();
        return;
    }
    m_state->fullHouseLogged = false;
    ++m_state->counts.accepted;
    new Visitor(*socket, m_clock, m_state, true);
    addPendingConnection(socket);
}

} // namespace web
