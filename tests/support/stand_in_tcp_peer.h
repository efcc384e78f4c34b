// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/clock.h"
#include "platform/tcp_peer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A socket that a test steers: Connect only counts; the test says when it is connected, what
// arrives and when the server goes away.
class StandInTcpPeer final : public TcpPeer {
public:
    void setRemoteHost(const QString& host) override { m_host = host; }
    [[nodiscard]] QString RemoteHost() const override { return m_host; }
    void setRemotePort(int port) override { m_port = port; }
    [[nodiscard]] int RemotePort() const override { return m_port; }

    void Connect() override {
        ++connects;
        connectTimes.append(clock != nullptr ? clock->now() : -1);
        m_state = answerConnect ? StateConnected : 6;
    }
    void Close() override {
        ++closes;
        m_state = StateClosed;
    }
    [[nodiscard]] int State() const override { return m_state; }
    void GetData(QByteArray& data) override {
        data = m_pending;
        m_pending.clear();
    }

    // What the server side does.
    void arrive(const QByteArray& bytes) {
        m_pending.append(bytes);
        if (events.DataArrival) {
            events.DataArrival(bytes.size());
        }
    }
    void serverCloses() {
        m_state = StateClosing;
        if (events.Close) {
            events.Close();
        }
    }
    void connectionBreaks() {
        m_state = StateError;
        if (events.Error) {
            events.Error(10054, QStringLiteral("Connection reset"));
        }
    }
    void becomeConnected() { m_state = StateConnected; }

    // When true, Connect succeeds at once.
    bool answerConnect = false;
    int connects = 0;
    // When each Connect came, in virtual milliseconds, once a clock is given.
    QList<qint64> connectTimes;
    const VirtualClock* clock = nullptr;
    int closes = 0;

private:
    QString m_host;
    int m_port = 0;
    int m_state = StateClosed;
    QByteArray m_pending;
};
