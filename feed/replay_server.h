// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/arrival_replay.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace feed {

// --replay-arrivals: plays a display's recording back to it. The first display that connects
// gets the recording's first connection, the next one (after a reconnection) the second, and so
// on: each arrival as one piece, with the recorded gaps, and a close where the display lost the
// connection. A display that connects after the recording's connections are used up gets
// nothing. Never reads what the displays send.
class ReplayServer : public QObject {
    Q_OBJECT

public:
    using Log = std::function<void(const QString&)>;

    // exitAtEnd: once every recorded connection has been played, close and emit finished().
    ReplayServer(Recording recording, bool exitAtEnd, QObject* parent = nullptr);
    ~ReplayServer() override;

    bool listen(const QHostAddress& address, quint16 port, QString* error = nullptr);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QHostAddress address() const;

    void setLog(Log log) { log_ = std::move(log); }

signals:
    void connectionPlayed(int number); // a recorded connection has had all its steps
    void finished();                   // exitAtEnd: all played and every connection closed

private:
    struct Client {
        QPointer<QTcpSocket> socket;
        QTimer* timer = nullptr;
        QString peer;
        int connection = -1; // index into the recording, -1 for none
        QList<ReplayStep> steps;
        qsizetype next = 0;
    };

    void onNewConnection();
    void step(Client& client);
    void played(Client& client);
    void checkFinished();
    void log(const QString& message) const;

    Recording recording_;
    bool exitAtEnd_;
    QTcpServer* server_ = nullptr;
    QList<std::shared_ptr<Client>> clients_;
    int given_ = 0;  // recorded connections handed to clients so far
    int played_ = 0; // of those, played to their end
    Log log_;
};

} // namespace feed
