// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/qt_tcp_peer.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPeer, "kvalvy.link.socket", QtInfoMsg)

QtTcpPeer::QtTcpPeer() {
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { announceArrivals(); });
    QObject::connect(&m_socket, &QTcpSocket::errorOccurred, &m_socket,
                     [this](QAbstractSocket::SocketError error) { onError(error); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, &m_socket, [this] { onDisconnected(); });
    QObject::connect(&m_socket, &QTcpSocket::connected, &m_socket, [this] { onConnected(); });
}

void QtTcpPeer::onConnected() {
    if (!::setKeepAlive(m_socket.socketDescriptor(), m_keepAlive)) {
        qCWarning(lcPeer) << "TCP keep-alive not set: a server that vanishes without a word goes unnoticed";
    }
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
        return StateResolvingHost;
    case QAbstractSocket::ConnectingState:
        return StateConnecting;
    case QAbstractSocket::ConnectedState:
        return StateConnected;
    case QAbstractSocket::BoundState:
        return StateBound;
    case QAbstractSocket::ClosingState:
        return StateClosing;
    case QAbstractSocket::ListeningState:
        return StateListening;
    }
    return StateClosed;
}

void QtTcpPeer::GetData(QByteArray& data) {
    data = m_socket.readAll();
    ++m_reads;
}

void QtTcpPeer::announceArrivals() {
    // The handler may open a box, whose event loop lets more data in; the socket does not announce
    // it again while its handler runs. What is pending when the handler returns is announced as an
    // arrival of its own, for as long as the handler takes what it is told of.
    while (events.DataArrival && m_socket.bytesAvailable() > 0) {
        const quint64 readsBefore = m_reads;
        events.DataArrival(m_socket.bytesAvailable());
        if (m_reads == readsBefore) {
            return;
        }
    }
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
