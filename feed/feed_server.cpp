// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/feed_server.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace feed {

namespace {

// The first half of the block's first lane line (of its header when it has no lane), without its
// line end: what a server that died in the middle of a line left on the wire.
QByteArray halfLaneLine(const QByteArray& block) {
    const qsizetype headerEnd = block.indexOf("\r\n");
    const qsizetype start = headerEnd >= 0 && headerEnd + 2 < block.size() ? headerEnd + 2 : 0;
    qsizetype end = block.indexOf("\r\n", start);
    if (end < 0) {
        end = block.size();
    }
    return block.mid(start, std::max<qsizetype>(1, (end - start) / 2));
}

} // namespace

FeedServer::FeedServer(std::unique_ptr<Player> player, ServerOptions options, QObject* parent)
    : QObject(parent)
    , player_(std::move(player))
    , options_(options)
    , server_(new QTcpServer(this)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FeedServer::step);
    exitTimer_.setSingleShot(true);
    exitTimer_.setInterval(3000);
    connect(&exitTimer_, &QTimer::timeout, this, [this]() {
        // Clients that do not take what is left to send: drop them.
        for (Client& c : clients_) {
            if (c.socket) {
                c.socket->abort();
            }
        }
        removeClosed();
        checkFinished();
    });
    connect(server_, &QTcpServer::newConnection, this, &FeedServer::onNewConnection);
}

FeedServer::~FeedServer() = default;

bool FeedServer::listen(const QHostAddress& address, quint16 port, QString* error) {
    if (!server_->listen(address, port)) {
        if (error) {
            *error = server_->errorString();
        }
        return false;
    }
    return true;
}

quint16 FeedServer::port() const {
    return server_->serverPort();
}

QHostAddress FeedServer::address() const {
    return server_->serverAddress();
}

int FeedServer::clientCount() const {
    int n = 0;
    for (const Client& c : clients_) {
        n += c.socket && !c.closing ? 1 : 0;
    }
    return n;
}

void FeedServer::log(const QString& message) const {
    if (log_) {
        log_(message);
    }
}

void FeedServer::start() {
    if (started_ || options_.waitForClient) {
        return;
    }
    started_ = true;
    step();
}

void FeedServer::onNewConnection() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); // pieces leave one by one
        Client client;
        client.socket = socket;
        client.peer = QStringLiteral("%1 port %2")
                          .arg(socket->peerAddress().toString(), QString::number(socket->peerPort()));
        log(QStringLiteral("client %1 connected").arg(client.peer));

        // Never read: whatever a client sends is dropped.
        connect(socket, &QTcpSocket::readyRead, socket, [socket]() { socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            for (const Client& c : clients_) {
                if (c.socket == socket) {
                    log(QStringLiteral("client %1 disconnected").arg(c.peer));
                }
            }
            socket->deleteLater();
            // Not at once: this can come from inside a write to the clients' list.
            QMetaObject::invokeMethod(
                this,
                [this]() {
                    removeClosed();
                    checkFinished();
                },
                Qt::QueuedConnection);
        });

        clients_ << client;
        Client& added = clients_.last();
        if (options_.closeAfter == 0) {
            added.closing = true;
            log(QStringLiteral("closing %1 (--close-after 0)").arg(added.peer));
            socket->disconnectFromHost();
            continue;
        }
        if (options_.silentAfter == 0) {
            added.silent = true;
            log(QStringLiteral("silent to %1 (--silent-after 0)").arg(added.peer));
            continue;
        }
        if (options_.joinDelayMs <= 0) {
            greet(socket);
        } else {
            // The socket as context: a client gone before its greeting gets none.
            QTimer::singleShot(options_.joinDelayMs, socket, [this, socket]() { greet(socket); });
        }
    }
}

FeedServer::Client* FeedServer::clientOf(QTcpSocket* socket) {
    for (Client& c : clients_) {
        if (c.socket == socket) {
            return &c;
        }
    }
    return nullptr;
}

void FeedServer::greet(QTcpSocket* socket) {
    Client* client = clientOf(socket);
    if (client == nullptr || client->closing || client->silent || client->greeted) {
        return;
    }
    client->greeted = true;
    if (!started_) {
        started_ = true;
        step(); // its first block goes to this client too
        return;
    }
    if (!player_->currentBlock().isEmpty()) {
        client->waitForBlockStart = true;
        log(QStringLiteral("client %1 given block %2, the current one")
                .arg(client->peer)
                .arg(player_->currentBlockNumber()));
        const QByteArray& block = player_->currentBlock();
        if (options_.firstPieceBytes > 0 && block.size() > options_.firstPieceBytes) {
            // A short first piece, and the rest of the block a piece pause later.
            client->greetingRest = true;
            client->socket->write(block.left(options_.firstPieceBytes));
            client->socket->flush();
            const QByteArray rest = block.mid(options_.firstPieceBytes);
            QTimer::singleShot(player_->options().piecePauseMs, socket,
                               [this, socket, rest]() { finishGreeting(socket, rest); });
        } else {
            writeTo(*client, block, true);
        }
    }
    if (ended_) {
        checkFinished();
    }
}

void FeedServer::finishGreeting(QTcpSocket* socket, const QByteArray& rest) {
    Client* client = clientOf(socket);
    if (client == nullptr || client->closing) {
        return;
    }
    client->greetingRest = false;
    writeTo(*client, rest, true);
}

void FeedServer::step() {
    for (;;) {
        const Action action = player_->nextAction();
        switch (action.kind) {
        case Action::Kind::Send:
            send(action);
            continue;
        case Action::Kind::Pause:
            timer_.start(action.pauseMs);
            return;
        case Action::Kind::End:
            endScenario();
            return;
        }
    }
}

void FeedServer::send(const Action& action) {
    // The clients that got this block's last piece: also one that closes after it (--close-after).
    int receivers = 0;
    for (Client& c : clients_) {
        if (!c.socket || c.closing || c.silent || !c.greeted) {
            continue;
        }
        // Its greeting is not through yet: it joins at the block after this one.
        if (c.greetingRest) {
            c.waitForBlockStart = true;
            continue;
        }
        if (action.blockStart) {
            c.waitForBlockStart = false;
        }
        if (c.waitForBlockStart) {
            continue;
        }
        writeTo(c, action.bytes, action.blockEnd);
        ++receivers;
    }
    if (action.blockEnd) {
        log(QStringLiteral("block %1 of %2 sent to %3 client(s): %4")
                .arg(action.blockNumber)
                .arg(player_->scenario().blockCount())
                .arg(receivers)
                .arg(action.note));
        emit blockSent(action.blockNumber);
    }
}

void FeedServer::writeTo(Client& client, const QByteArray& bytes, bool completesBlock) {
    client.socket->write(bytes);
    client.socket->flush();
    if (completesBlock) {
        afterBlock(client);
    }
}

void FeedServer::afterBlock(Client& client) {
    ++client.blocks;
    if (options_.closeAfter > 0 && client.blocks >= options_.closeAfter) {
        client.closing = true;
        if (options_.closeMidLine) {
            const QByteArray cut = halfLaneLine(player_->currentBlock());
            client.socket->write(cut);
            log(QStringLiteral("sent %1 with the first %2 bytes of a line (--close-mid-line)")
                    .arg(client.peer)
                    .arg(cut.size()));
        }
        log(QStringLiteral("closing %1 after %2 block(s) (--close-after)")
                .arg(client.peer)
                .arg(client.blocks));
        client.socket->disconnectFromHost(); // after what is left to write
    } else if (options_.silentAfter > 0 && client.blocks >= options_.silentAfter && !client.silent) {
        client.silent = true;
        log(QStringLiteral("silent to %1 after %2 block(s) (--silent-after)")
                .arg(client.peer)
                .arg(client.blocks));
    }
}

void FeedServer::removeClosed() {
    clients_.removeIf(
        [](const Client& c) { return !c.socket || c.socket->state() == QAbstractSocket::UnconnectedState; });
}

void FeedServer::endScenario() {
    if (ended_) {
        return;
    }
    ended_ = true;
    log(QStringLiteral("end of the scenario%1")
            .arg(options_.exitAtEnd ? QStringLiteral("; closing the connections")
                                    : QStringLiteral("; connections stay open (Ctrl+C ends)")));
    emit scenarioEnded();
    if (!options_.exitAtEnd) {
        return;
    }
    finishing_ = true;
    server_->close();
    for (Client& c : clients_) {
        if (c.socket && c.socket->state() != QAbstractSocket::UnconnectedState) {
            c.closing = true;
            c.socket->disconnectFromHost();
        }
    }
    removeClosed();
    exitTimer_.start();
    checkFinished();
}

void FeedServer::checkFinished() {
    if (!finishing_) {
        return;
    }
    removeClosed();
    if (clients_.isEmpty()) {
        finishing_ = false;
        exitTimer_.stop();
        emit finished();
    }
}

} // namespace feed
