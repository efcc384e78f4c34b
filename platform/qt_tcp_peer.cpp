#include "platform/qt_tcp_peer.h"

QtTcpPeer::QtTcpPeer() {
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] {
        if (events.DataArrival) {
            events.DataArrival(m_socket.bytesAvailable());
        }
    });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, &m_socket,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket, [this] { onDisconnected(); });
}

void QtTcpPeer::Connect() {
    m_errorReported = false;
    m_socket.connectToHost(m_host, static_cast<quint16>(m_port), QIODevice::ReadOnly);
}

void QtTcpPeer::Close() {
    m_closingOurselves = true;
    m_socket.abort();
    m_closingOurselves = false;
}

int QtTcpPeer::State() const {
    switch (m_socket.state()) {
    case QAbstractSocket::UnconnectedState:
        return StateClosed;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::BoundState:
        return 3;
    case QAbstractSocket::ClosingState:
        return 8;
    case QAbstractSocket::ListeningState:
        return 2;
    }
    return StateClosed;
}

void QtTcpPeer::GetData(QByteArray& data) {
    data = m_socket.readAll();
}

void QtTcpPeer::onError(QAbstractSocket::SocketError error) {
    if (m_closingOurselves || error == QAbstractSocket::RemoteHostClosedError) {
        return; // a close or a reset by the peer: the disconnected signal that follows is the Close event
    }
    if (m_errorReported) {
        return;
    }
    m_errorReported = true;
    if (events.Error) {
        events.Error(static_cast<int>(error), m_socket.errorString());
    }
}

void QtTcpPeer::onDisconnected() {
    if (m_closingOurselves || m_errorReported) {
        return;
    }
    if (events.Close) {
        events.Close();
    }
}
