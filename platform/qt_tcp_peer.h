// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/tcp_peer.h"

#include <QTcpSocket>

// The socket over QTcpSocket. A server's orderly close is the Close event alone, never an Error
// event as well (QTcpSocket reports it as RemoteHostClosedError first); every other failure is
// one Error event. Closing it ourselves raises no event.
// A connection reset by the peer is a Close too, by choice: QTcpSocket cannot tell it from an
// orderly close, and for the operator both mean that the server went away (its program ended or
// its computer restarted). The Close path reconnects after the 20 s countdown; the Error path
// would leave its flag up, spend the first attempt on it and be back only after 40 s.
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

private:
    // Announces the data that is pending, arrival by arrival.
    void announceArrivals();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();

    QTcpSocket m_socket;
    QString m_host;
    int m_port = 0;
    bool m_closingOurselves = false;
    bool m_errorReported = false;
    // How often GetData has taken the pending data.
    quint64 m_reads = 0;
};
