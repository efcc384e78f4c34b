// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The program's TCP client: it connects, listens and never writes.
class TcpPeer {
public:
    // The socket's states, as State reads them.
    static constexpr int StateClosed = 0;
    static constexpr int StateListening = 2;
    static constexpr int StateBound = 3;
    static constexpr int StateResolvingHost = 4;
    static constexpr int StateConnecting = 6;
    static constexpr int StateConnected = 7;
    static constexpr int StateClosing = 8;
    static constexpr int StateError = 9;

    virtual ~TcpPeer() = default;

    virtual void setRemoteHost(const QString& host) = 0;
    [[nodiscard]] virtual QString RemoteHost() const = 0;
    virtual void setRemotePort(int port) = 0;
    [[nodiscard]] virtual int RemotePort() const = 0;

    // Starts a connection to the host and port last written and returns at once.
    virtual void Connect() = 0;
    // Ends the connection or abandons a connect in progress; afterwards State reads 0.
    virtual void Close() = 0;
    // 7 while connected, 0 while closed, anything else neither.
    [[nodiscard]] virtual int State() const = 0;
    // All data received and not yet taken.
    virtual void GetData(QByteArray& data) = 0;

    // The socket's events.
    struct Events {
        std::function<void(qint64 bytesTotal)> DataArrival;
        std::function<void()> Close; // the server closed the connection
        std::function<void(int number, const QString& description)>
            Error; // a failed connect or a broken connection
    };
    Events events;
};
