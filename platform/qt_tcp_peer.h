// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/keep_alive.h"
#include "platform/tcp_peer.h"

#include <QTcpSocket>

// The socket over QTcpSocket. A server's orderly close is the Close event alone, never an Error
// event as well (QTcpSocket reports it as RemoteHostClosedError first); every other failure is
// one Error event. Closing it ourselves raises no event.
// A connection reset by the peer is a Close too, by choice: QTcpSocket cannot tell it from an
// orderly close, and for the operator both mean that the server went away (its program ended or
// its computer restarted). The Close path reconnects after the 20 s countdown; the Error path
// would leave its flag up, spend the first attempt on it and be back only after 40 s.
// Every connection has TCP keep-alive (platform/keep_alive.h): a server that vanishes without a
// word is an Error event (the connection timed out) within 25 s.
class QtTcpPeer final : public TcpPeer {
public:
    QtTcpPeer();

    void setRemoteHost(const QString& host) override { m_host = host; }
    [[nodiscard]] QString RemoteHost() const override { return m_host; }
    void setRemotePort(int port) override { m_port = port; }
    [[nodiscard]] int RemotePort() const override { return m_port; }

    void Connect() override;
    void Close() override;
    [[nodiscard]] int State() const override;
    void GetData(QByteArray& data) override;
    // The data received and not yet taken.
    [[nodiscard]] qint64 bytesAvailable() const { return m_socket.bytesAvailable(); }
    // The keep-alive of the connections made from now on.
    void setKeepAlive(const KeepAlive& keepAlive) { m_keepAlive = keepAlive; }
    // The system's socket while connected, -1 otherwise.
    [[nodiscard]] qintptr socketDescriptor() const { return m_socket.socketDescriptor(); }

private:
    // Announces the data that is pending, arrival by arrival.
    void announceArrivals();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onConnected();

    QTcpSocket m_socket;
    QString m_host;
    int m_port = 0;
    KeepAlive m_keepAlive;
    bool m_closingOurselves = false;
    bool m_errorReported = false;
    // How often GetData has taken the pending data.
    quint64 m_reads = 0;
};
