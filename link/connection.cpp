// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/connection.h"

#include "link/link_log.h"
#include "link/server_link.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/program_end.h"
#include "platform/tcp_peer.h"

Connection::Connection(ServerLink& link)
    : m_link(link) {}

Connection::Outcome Connection::anslutFrånInställningar(const QString& serverName, Timer& tmrTimeoutTCP,
                                                        const std::function<void()>& showWaiting) {
    LinkState& state = m_link.state();
    if (serverName.trimmed().isEmpty()) {
        m_link.operatorDialogs().messageBox(NameMissingText, NameMissingTitle, MsgIcon::Critical);
        return Outcome::NameMissing;
    }
    TcpPeer& tcpPeer = m_link.tcpPeer();
    tcpPeer.setRemoteHost(serverName);
    tcpPeer.setRemotePort(m_serverPort);
    qCInfo(lcLink) << "connecting to" << serverName << "port" << m_serverPort;
    m_link.report(LinkStatus::Connecting);
    tcpPeer.Connect();
    tmrTimeoutTCP.setEnabled(true);
    if (showWaiting) {
        showWaiting();
    }
    Vänta();
    if (state.blnTimeoutTCP) {
        qCInfo(lcLink) << "no connection to" << serverName;
        tcpPeer.Close();
        tmrTimeoutTCP.setEnabled(false);
        m_link.autoanslutning().StartaAutoanslutning();
        return Outcome::Failed;
    }
    tmrTimeoutTCP.setEnabled(false);
    state.blnAnsluten = true;
    qCInfo(lcLink) << "connected to" << serverName;
    m_link.report(LinkStatus::Connected);
    return Outcome::Connected;
}

bool Connection::waitIsOver() const {
    const int socketState = m_link.tcpPeer().State();
    const bool timedOut = m_link.state().blnTimeoutTCP;
    return socketState == TcpPeer::StateConnected || timedOut || m_link.platform().end.hasEnded();
}

void Connection::Vänta() {
    EventPump& pump = m_link.platform().pump;
    while (!waitIsOver()) {
        for (int i = 0; i < YieldsPerPoll; ++i) {
            pump.yield();
        }
        // Nothing that was pending ended the wait: sleep until the next event, the only thing
        // that can change the socket's state or the flag.
        if (!waitIsOver()) {
            pump.waitForNextEvent();
        }
    }
}

void Connection::timedOut() {
    m_link.state().blnTimeoutTCP = true;
}

void Connection::attemptSettled() {
    m_link.state().blnTimeoutTCP = false;
}

void Connection::tcpPeer_DataArrival(qint64 /*bytesTotal*/) {
    QByteArray data;
    m_link.tcpPeer().GetData(data);
    m_link.arrivals().arrival(data);
    LinkHost& host = m_link.host();
    Reception& reception = m_link.reception();
    // The server may split a block over several arrivals.
    switch (reception.receive(data, m_link.platform().clock.now(), host.refreshPending())) {
    case Reception::Taken::Block:
        break;
    case Reception::Taken::Dropped:
        return;
    case Reception::Taken::OverBound:
        qCInfo(lcLink) << "block refused: longer than" << Reception::MaxBlockBytes
                       << "bytes; the list on screen stays until the next block";
        return;
    }
    if (host.displayUp()) {
        host.blockReady();
    } else {
        qCInfo(lcLink) << "block of" << data.size() << "bytes refused: the display is not up";
        reception.refuse();
        if (host.tellRefusal()) {
            m_link.platform().dialogs.messageBox(DisplayMissingText, DisplayMissingTitle, MsgIcon::Critical);
        }
    }
}

void Connection::lost(bool failed) {
    m_link.tcpPeer().Close();
    m_link.state().blnAnsluten = false;
    if (failed) {
        m_link.state().blnTimeoutTCP = true;
    }
    m_link.report(LinkStatus::Lost);
    m_link.autoanslutning().StartaAutoanslutning();
}

void Connection::tcpPeer_Close() {
    qCInfo(lcLink) << "connection closed by the server";
    lost(false);
}

void Connection::tcpPeer_Error(int number, const QString& description) {
    qCInfo(lcLink) << "connection lost:" << number << description;
    lost(true);
}
