#include "link/reconnect.h"

#include "app/program.h"
#include "app/window_system.h"
#include "link/connection.h"
#include "platform/program_end.h"
#include "platform/tcp_peer.h"

modAutoanslutningTCP::modAutoanslutningTCP(Program& program)
    : m_program(program) {}

QString modAutoanslutningTCP::countdownCaption(int seconds) {
    return QStringLiteral("Kvalnet Klient  Ingen kontakt med servern!!  Försöker koppla upp igen om ") +
           QString::number(seconds) + QStringLiteral(" s");
}

QString modAutoanslutningTCP::connectingCaption() {
    return QStringLiteral("Kvalnet Klient  Ansluter...  Väntar på svar från servern!!");
}

QString modAutoanslutningTCP::normalCaption() {
    return QStringLiteral("Kvalnet Klient");
}

void modAutoanslutningTCP::StartaAutoanslutning() {
    m_program.tmrOmns.setEnabled(true);
    m_program.state.intOmstartSekunder = CountdownSeconds;
    m_program.windows().setMainCaption(countdownCaption(CountdownSeconds));
}

void modAutoanslutningTCP::tmrOmns_Timer() {
    SharedState& state = m_program.state;
    if (state.intOmstartSekunder > 0) {
        --state.intOmstartSekunder;
    }
    m_program.tmrOmns.setEnabled(false);
    if (state.intOmstartSekunder > 0) {
        m_program.tmrOmns.setEnabled(true);
    }
    AutoanslutTCP();
}

void modAutoanslutningTCP::AutoanslutTCP() {
    SharedState& state = m_program.state;
    WindowSystem& windows = m_program.windows();
    windows.setMainCaption(countdownCaption(state.intOmstartSekunder));
    if (state.intOmstartSekunder > 0) {
        return;
    }
    m_program.tmrOmns.setEnabled(false);
    TcpPeer& tcpPeer = m_program.tcpPeer;
    if (tcpPeer.State() != TcpPeer::StateClosed) {
        tcpPeer.Close();
    }
    tcpPeer.Connect();
    m_program.tmrTimeoutTCP.setEnabled(true);
    windows.setMainCaption(connectingCaption());
    m_program.connection.Vänta();
    if (m_program.platform.end.hasEnded()) {
        return;
    }
    if (state.blnTimeoutTCP) {
        tcpPeer.Close();
        m_program.tmrTimeoutTCP.setEnabled(false);
        state.blnTimeoutTCP = false;
        state.intOmstartSekunder = CountdownSeconds;
        windows.setMainCaption(countdownCaption(CountdownSeconds));
        m_program.tmrOmns.setEnabled(true);
        return;
    }
    m_program.tmrTimeoutTCP.setEnabled(false);
    state.blnAnsluten = true;
    windows.setMainCaption(normalCaption());
    windows.showDisplay();
    windows.maximiseDisplay();
}
