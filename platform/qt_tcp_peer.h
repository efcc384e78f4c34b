#pragma once

#include "platform/tcp_peer.h"

#include <QTcpSocket>

// The socket over QTcpSocket. A server's orderly close is the Close event alone, never an Error
// event as well (QTcpSocket reports it as RemoteHostClosedError first); every other failure is
// one Error event. Closing it ourselves raises no event.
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
