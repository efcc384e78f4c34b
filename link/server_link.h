// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "link/arrival_recorder.h"
#include "link/connection.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/reception.h"
#include "link/reconnect.h"
#include "model/link_news.h"
#include "platform/platform.h"
#include "platform/timer.h"

class Dialogs;
class TcpPeer;

// The link to the results server: the socket's events, reception, the connect wait and the
// reconnection, with the main window's connect time-out and countdown timers that drive them.
// It owns the link's state; the others read it through state().
class ServerLink {
public:
    // platform's boxes are those the network brings about; operatorDialogs shows the boxes that
    // answer the operator's own action (a connect without a server name).
    ServerLink(Platform& platform, Dialogs& operatorDialogs, TcpPeer& tcpPeer, LinkHost& host);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    [[nodiscard]] const LinkState& state() const { return m_state; }
    [[nodiscard]] LinkState& state() { return m_state; }
    [[nodiscard]] const Reception& reception() const { return m_reception; }
    [[nodiscard]] Reception& reception() { return m_reception; }

    [[nodiscard]] Connection& connection() { return m_connection; }
    // Off unless --record-arrivals opened it.
    [[nodiscard]] ArrivalRecorder& arrivals() { return m_arrivals; }
    [[nodiscard]] modAutoanslutningTCP& reconnection() { return m_reconnection; }
    [[nodiscard]] Timer& tmrOmns() { return m_tmrOmns; }
    [[nodiscard]] Timer& tmrTimeoutTCP() { return m_tmrTimeoutTCP; }

    // The operator opens the settings: a running countdown or automatic attempt stops, as the
    // operator connects by hand now.
    void stopAttempts();
    // Nobody else will connect (settings closed without a connect, in full screen): unless
    // connected, counting down or connecting, the countdown starts again.
    void resumeAttempts();

    // Every change of the link's state, with the countdown's seconds left, for any who follow.
    [[nodiscard]] const model::LinkNews& news() const { return m_news; }
    void report(LinkStatus status);

private:
    // What the link's own parts work with; nobody outside the link reaches them.
    friend class Connection;
    friend class modAutoanslutningTCP;
    [[nodiscard]] Platform& platform() { return m_platform; }
    [[nodiscard]] Dialogs& operatorDialogs() { return m_operatorDialogs; }
    [[nodiscard]] TcpPeer& tcpPeer() { return m_tcpPeer; }
    [[nodiscard]] LinkHost& host() { return m_host; }

    Platform& m_platform;
    Dialogs& m_operatorDialogs;
    TcpPeer& m_tcpPeer;
    LinkHost& m_host;
    LinkState m_state;
    Reception m_reception;
    Timer m_tmrOmns;
    Timer m_tmrTimeoutTCP;
    Connection m_connection;
    modAutoanslutningTCP m_reconnection;
    ArrivalRecorder m_arrivals;
    model::LinkNews m_news;
};
