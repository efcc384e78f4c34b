// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/player.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace feed {

struct ServerOptions {
    int closeAfter = -1;       // --close-after K: close a connection after its K-th block; -1 never
    int silentAfter = -1;      // --silent-after K: send a connection nothing more after K blocks; -1 never
    bool waitForClient = true; // hold the scenario at its start until the first client connects
    bool exitAtEnd = false;    // at the end of the scenario close the connections and emit finished()
    // --join-delay MS: how long after a client connects it is given the current block (and, for the
    // first client, the scenario starts). The display opens its window only after the connection is
    // made, and a block that comes before refuses with a message box;
    // a second gives it time. 0 = at once.
    int joinDelayMs = 1000;
    // --close-mid-line: a close by --close-after comes after half of a lane line (the first lane
    // of the block just sent), so that the connection ends in the middle of a line.
    bool closeMidLine = false;
    // --first-piece N: the block a client is given on joining goes out with its first N bytes
    // alone, and the rest the player's piece pause later. 0 = in one piece.
    int firstPieceBytes = 0;
};

// The results server's side of the link: listens, accepts any number of clients, never reads what
// they send (it is dropped), and writes to every client what the Player gives, driven by a
// single-shot QTimer for the pauses. A client that connects is given the current block joinDelayMs
// later, whole, and then the pieces of every following block; blocks are counted per connection
// for --close-after and --silent-after.
class FeedServer : public QObject {
    Q_OBJECT

public:
    using Log = std::function<void(const QString&)>;

    FeedServer(std::unique_ptr<Player> player, ServerOptions options, QObject* parent = nullptr);
    ~FeedServer() override;

    // Port 0 picks a free port; port() reports it. False with `error` set when listening fails.
    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QHostAddress address() const;

    // Starts the scenario now, or at the first client when waitForClient.
    void start();

    [[nodiscard]] int clientCount() const;
    [[nodiscard]] bool scenarioStarted() const { return started_; }
    [[nodiscard]] const Player& player() const { return *player_; }

    void setLog(Log log) { log_ = std::move(log); }

signals:
    void blockSent(int blockNumber); // a block went out completely (to whichever clients listened)
    void scenarioEnded();
    void finished(); // exitAtEnd: the scenario is over and every connection closed

private:
    struct Client {
        QPointer<QTcpSocket> socket;
        QString peer;
        int blocks = 0;
        bool silent = false;
        bool closing = false;
        bool greeted = false;           // given the current block (joinDelayMs after connecting)
        bool waitForBlockStart = false; // joined during a block: skip that block's remaining pieces
        bool greetingRest = false;      // --first-piece: the rest of its greeting is still to come
    };

    void onNewConnection();
    void greet(QTcpSocket* socket);
    void step();
    void send(const Action& action);
    void writeTo(Client& client, const QByteArray& bytes, bool completesBlock);
    void afterBlock(Client& client);
    void finishGreeting(QTcpSocket* socket, const QByteArray& rest);
    Client* clientOf(QTcpSocket* socket);
    void removeClosed();
    void endScenario();
    void checkFinished();
    void log(const QString& message) const;

    std::unique_ptr<Player> player_;
    ServerOptions options_;
    QTcpServer* server_ = nullptr;
    QTimer timer_;
    QTimer exitTimer_;
    QList<Client> clients_;
    bool started_ = false;
    bool ended_ = false;
    bool finishing_ = false;
    Log log_;
};

} // namespace feed
