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

Connection::Outcome Connection::connectFromSettings(const QString& serverName, Timer& tmrTimeoutTCP,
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
    beginConnect();
    tmrTimeoutTCP.setEnabled(true);
    if (showWaiting) {
        showWaiting();
    }
    waitForConnect();
    startOver();
    if (state.blnTimeoutTCP) {
        qCInfo(lcLink) << "no connection to" << serverName;
        tcpPeer.Close();
        tmrTimeoutTCP.setEnabled(false);
        m_link.reconnection().StartaAutoanslutning();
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

void Connection::waitForConnect() {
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

void Connection::beginConnect() {
    m_link.reception().connectionStarted();
    m_starting = true;
    m_held = false;
    m_link.tcpPeer().Connect();
}

void Connection::startOver() {
    m_starting = false;
    if (m_link.state().blnTimeoutTCP) {
        // The attempt failed: what came on it is no block of any connection.
        m_held = false;
        m_link.reception().connectionStarted();
        return;
    }
    displayCameUp();
}

void Connection::displayCameUp() {
    if (m_held && m_link.host().displayUp()) {
        m_held = false;
        qCInfo(lcLink) << "block held during the connect goes to the display";
        m_link.host().blockReady();
    }
}

void Connection::tcpPeer_DataArrival(qint64 /*bytesTotal*/) {
    QByteArray data;
    m_link.tcpPeer().GetData(data);
    m_link.arrivals().arrival(data);
    // The server may split a block over several arrivals, send two in one, or send what is no
    // block; reception frames them.
    if (m_link.reception().receive(data, m_link.platform().clock.now()) == Reception::Taken::Block) {
        handOver(data.size());
    }
}

void Connection::handOver(qsizetype arrivalBytes) {
    LinkHost& host = m_link.host();
    if (host.displayUp()) {
        host.blockReady();
        return;
    }
    if (m_starting || m_held) {
        // A server greets a new client with its current list: it waits for the display.
        m_held = true;
        return;
    }
    qCInfo(lcLink) << "block refused at an arrival of" << arrivalBytes << "bytes: the display is not up";
    m_link.reception().refuse();
    if (host.tellRefusal()) {
        m_link.platform().dialogs.messageBox(DisplayMissingText, DisplayMissingTitle, MsgIcon::Critical);
    }
}

void Connection::lost(bool failed) {
    m_link.tcpPeer().Close();
    m_link.state().blnAnsluten = false;
    m_link.reception().connectionEnded();
    m_held = false;
    if (failed) {
        m_link.state().blnTimeoutTCP = true;
    }
    m_link.report(LinkStatus::Lost);
    m_link.reconnection().StartaAutoanslutning();
}

void Connection::tcpPeer_Close() {
    qCInfo(lcLink) << "connection closed by the server";
    lost(false);
}

void Connection::tcpPeer_Error(int number, const QString& description) {
    qCInfo(lcLink) << "connection lost:" << number << description;
    lost(true);
}
