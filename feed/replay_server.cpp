// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/replay_server.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace feed {

ReplayServer::ReplayServer(Recording recording, bool exitAtEnd, QObject* parent)
    : QObject(parent)
    , recording_(std::move(recording))
    , exitAtEnd_(exitAtEnd)
    , server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, &ReplayServer::onNewConnection);
}

ReplayServer::~ReplayServer() = default;

bool ReplayServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (!server_->listen(address, port)) {
        if (error) {
            *error = server_->errorString();
        }
        return false;
    }
    return true;
}

quint16 ReplayServer::port() const {
    return server_->serverPort();
}

QHostAddress ReplayServer::address() const {
    return server_->serverAddress();
}

void ReplayServer::log(const QString& message) const {
    if (log_) {
        log_(message);
    }
}

void ReplayServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // pieces leave one by one
        auto client = std::make_shared<Client>();
        client->socket = socket;
        client->peer = QStringLiteral("%1 port %2")
                           .arg(socket->peerAddress().toString(), QString::number(socket->peerPort()));
        client->timer = new QTimer(socket);
        client->timer->setSingleShot(true);
        client->timer->setTimerType(Qt::PreciseTimer);
        const std::weak_ptr<Client> weak = client;
        connect(client->timer, &QTimer::timeout, this, [this, weak]() {
            if (const std::shared_ptr<Client> running = weak.lock()) {
                step(*running);
            }
        });
        connect(socket, &QTcpSocket::readyRead, socket, [socket]() { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            for (const auto& c : clients_) {
                if (c->socket == socket) {
                    log(QStringLiteral("client %1 disconnected").arg(c->peer));
                    c->timer->stop();
                    if (c->next < c->steps.size()) {
                        played(*c);
                    }
                }
            }
            socket->deleteLater();
            QMetaObject::invokeMethod(
                this, [this]() { checkFinished(); }, Qt::QueuedConnection);
        });
        clients_.append(client);
        if (given_ >= recording_.connections.size()) {
            log(QStringLiteral("client %1 connected; the recording has no more connections: nothing sent")
                    .arg(client->peer));
            continue;
        }
        client->connection = given_++;
        const RecordedConnection& recorded = recording_.connections[client->connection];
        client->steps = replaySteps(recorded, client->connection + 1 == recording_.connections.size());
        log(QStringLiteral("client %1 connected: recorded connection %2, %3 arrival(s)")
                .arg(client->peer)
                .arg(recorded.number)
                .arg(recorded.arrivals.size()));
        step(*client);
    }
}

void ReplayServer::step(Client& client) {
    while (client.next < client.steps.size() && client.socket) {
        const ReplayStep& current = client.steps[client.next++];
        switch (current.kind) {
        case ReplayStep::Kind::Pause:
            client.timer->start(current.pauseMs);
            return;
        case ReplayStep::Kind::Send:
            client.socket->write(current.bytes);
            client.socket->flush();
            continue;
        case ReplayStep::Kind::Close:
            log(QStringLiteral("closing %1, as recorded").arg(client.peer));
            played(client);
            client.socket->disconnectFromHost(); // after what is left to write
            return;
        case ReplayStep::Kind::End:
            log(QStringLiteral("recorded connection to %1 played; it stays open").arg(client.peer));
            played(client);
            return;
        }
    }
}

void ReplayServer::played(Client& client) {
    client.next = client.steps.size();
    if (client.connection < 0) {
        return;
    }
    ++played_;
    emit connectionPlayed(recording_.connections[client.connection].number);
    // Not at once: this can come from inside a walk over the clients.
    QMetaObject::invokeMethod(
        this, [this]() { checkFinished(); }, Qt::QueuedConnection);
}

void ReplayServer::checkFinished() {
    clients_.removeIf([](const std::shared_ptr<Client>& c) {
        return !c->socket || c->socket->state() == QAbstractSocket::UnconnectedState;
    });
    if (!exitAtEnd_ || played_ < recording_.connections.size()) {
        return;
    }
    server_->close();
    for (const auto& c : clients_) {
        if (c->socket->state() != QAbstractSocket::UnconnectedState) {
            c->socket->disconnectFromHost();
        }
    }
    if (clients_.isEmpty()) {
        exitAtEnd_ = false;
        emit finished();
    }
}

} // namespace feed
