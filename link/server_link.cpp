// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/server_link.h"

#include "platform/tcp_peer.h"

ServerLink::ServerLink(Platform& platform, Dialogs& operatorDialogs, TcpPeer& tcpPeer, LinkHost& host)
    : m_platform(platform)
    , m_operatorDialogs(operatorDialogs)
    , m_tcpPeer(tcpPeer)
    , m_host(host)
    , m_tmrOmns(platform.clock, modAutoanslutningTCP::TickMs)
    , m_tmrTimeoutTCP(platform.clock, Connection::TimeoutMs)
    , m_connection(*this)
    , m_reconnection(*this)
    , m_arrivals(platform.clock) {
    m_tmrTimeoutTCP.onTick = [this] {
        m_connection.timedOut();
    };
    m_tmrOmns.onTick = [this] {
        m_reconnection.tmrOmns_Timer();
    };
    m_tcpPeer.events.DataArrival = [this](qint64 bytes) {
        m_connection.tcpPeer_DataArrival(bytes);
    };
    m_tcpPeer.events.Close = [this] {
        m_connection.tcpPeer_Close();
    };
    m_tcpPeer.events.Error = [this](int number, const QString& description) {
        m_connection.tcpPeer_Error(number, description);
    };
}

ServerLink::~ServerLink() {
    m_tcpPeer.events = {};
}

void ServerLink::stopAttempts() {
    if (m_tmrOmns.Enabled()) {
        m_tmrOmns.setEnabled(false);
    }
    if (m_tmrTimeoutTCP.Enabled()) {
        m_tmrTimeoutTCP.setEnabled(false);
    }
}

void ServerLink::resumeAttempts() {
    if (!m_state.blnAnsluten && !m_tmrOmns.Enabled() && !m_tmrTimeoutTCP.Enabled()) {
        m_reconnection.StartaAutoanslutning();
    }
}

void ServerLink::report(LinkStatus status) {
    // Each connect the program starts begins a connection of the recording.
    if (status == LinkStatus::Connecting || status == LinkStatus::Reconnecting) {
        m_arrivals.connecting();
    } else if (status == LinkStatus::Lost) {
        m_arrivals.lost();
    }
    // A loss starts the countdown from its full length right after.
    const int secondsLeft =
        status == LinkStatus::Lost ? modAutoanslutningTCP::CountdownSeconds : m_state.intOmstartSekunder;
    m_news.tell({status, secondsLeft, m_tcpPeer.RemoteHost()});
}
