// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/reconnect.h"

#include "link/link_log.h"
#include "link/server_link.h"
#include "platform/program_end.h"
#include "platform/tcp_peer.h"

modAutoanslutningTCP::modAutoanslutningTCP(ServerLink& link)
    : m_link(link) {}

QString modAutoanslutningTCP::countdownCaption(int seconds) {
    return normalCaption() + QStringLiteral("  Ingen kontakt med servern!!  Försöker koppla upp igen om ") +
           QString::number(seconds) + QStringLiteral(" s");
}

QString modAutoanslutningTCP::connectingCaption() {
    return normalCaption() + QStringLiteral("  Ansluter...  Väntar på svar från servern!!");
}

QString modAutoanslutningTCP::normalCaption() {
    return QStringLiteral("Kvalnet Klient");
}

void modAutoanslutningTCP::StartaAutoanslutning() {
    m_link.tmrOmns().setEnabled(true);
    m_link.state().intOmstartSekunder = CountdownSeconds;
    m_link.host().setMainCaption(countdownCaption(CountdownSeconds));
    m_link.report(LinkStatus::Countdown);
}

void modAutoanslutningTCP::restartCountdown() {
    m_link.state().intOmstartSekunder = CountdownSeconds;
    m_link.host().setMainCaption(countdownCaption(CountdownSeconds));
    m_link.tmrOmns().setEnabled(true);
    m_link.report(LinkStatus::Countdown);
}

void modAutoanslutningTCP::tmrOmns_Timer() {
    LinkState& state = m_link.state();
    Timer& tmrOmns = m_link.tmrOmns();
    if (state.intOmstartSekunder > 0) {
        --state.intOmstartSekunder;
    }
    tmrOmns.setEnabled(false);
    if (state.intOmstartSekunder > 0) {
        tmrOmns.setEnabled(true);
    }
    AutoanslutTCP();
}

void modAutoanslutningTCP::AutoanslutTCP() {
    LinkState& state = m_link.state();
    LinkHost& host = m_link.host();
    host.setMainCaption(countdownCaption(state.intOmstartSekunder));
    if (state.intOmstartSekunder > 0) {
        m_link.report(LinkStatus::Countdown);
        return;
    }
    m_link.tmrOmns().setEnabled(false);
    TcpPeer& tcpPeer = m_link.tcpPeer();
    if (tcpPeer.State() != TcpPeer::StateClosed) {
        tcpPeer.Close();
    }
    qCInfo(lcLink) << "reconnecting to" << tcpPeer.RemoteHost();
    m_link.report(LinkStatus::Reconnecting);
    Connection& connection = m_link.connection();
    connection.beginConnect();
    Timer& tmrTimeoutTCP = m_link.tmrTimeoutTCP();
    tmrTimeoutTCP.setEnabled(true);
    host.setMainCaption(connectingCaption());
    connection.waitForConnect();
    if (m_link.platform().end.hasEnded()) {
        return;
    }
    connection.startOver();
    if (state.blnTimeoutTCP) {
        qCInfo(lcLink) << "reconnection failed; next attempt in" << CountdownSeconds << "s";
        tcpPeer.Close();
        tmrTimeoutTCP.setEnabled(false);
        state.blnTimeoutTCP = false;
        restartCountdown();
        return;
    }
    tmrTimeoutTCP.setEnabled(false);
    state.blnAnsluten = true;
    qCInfo(lcLink) << "reconnected";
    m_link.report(LinkStatus::Connected);
    host.setMainCaption(normalCaption());
    host.showDisplayMaximised();
    connection.displayCameUp();
}
