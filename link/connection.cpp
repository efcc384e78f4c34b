#include "link/connection.h"

#include "app/program.h"
#include "app/window_system.h"
#include "display/spectator_display.h"
#include "link/block_assembly.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/program_end.h"
#include "platform/tcp_peer.h"

Connection::Connection(Program& program)
    : m_program(program) {}

Connection::Outcome Connection::anslutFrånInställningar(const QString& serverName, Timer& tmrTimeoutTCP,
                                                        const std::function<void()>& showWaiting) {
    SharedState& state = m_program.state;
    if (serverName.trimmed().isEmpty()) {
        m_program.platform.dialogs.messageBox(QStringLiteral("Du måste fylla i datornamnet på servern!"),
                                              QStringLiteral("Tomma fält"), MsgIcon::Critical);
        return Outcome::NameMissing;
    }
    TcpPeer& tcpPeer = m_program.tcpPeer;
    tcpPeer.setRemoteHost(serverName);
    tcpPeer.setRemotePort(serverPort);
    tcpPeer.Connect();
    tmrTimeoutTCP.setEnabled(true);
    if (showWaiting) {
        showWaiting();
    }
    Vänta();
    if (state.blnTimeoutTCP) {
        tcpPeer.Close();
        tmrTimeoutTCP.setEnabled(false);
        m_program.autoanslutning.StartaAutoanslutning();
        return Outcome::Failed;
    }
    tmrTimeoutTCP.setEnabled(false);
    state.blnAnsluten = true;
    return Outcome::Connected;
}

bool Connection::waitIsOver() const {
    const int socketState = m_program.tcpPeer.State();
    const bool timedOut = m_program.state.blnTimeoutTCP;
    return socketState == TcpPeer::StateConnected || timedOut || m_program.platform.end.hasEnded();
}

void Connection::Vänta() {
    EventPump& pump = m_program.platform.pump;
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

void Connection::tcpPeer_DataArrival(qint64 /*bytesTotal*/) {
    SharedState& state = m_program.state;
    QByteArray data;
    m_program.tcpPeer.GetData(data);
    frmÅskådarbild* display = m_program.windows().display();
    // The server may split a block over several arrivals.
    const bool refreshPending = display != nullptr && display->tmrUppdatera.Enabled();
    const qint64 now = m_program.platform.clock.now();
    if (continuesBlock(state.strMottaget, data, refreshPending) &&
        state.strMottaget.size() + data.size() <= MaxBlockBytes) {
        state.strMottaget.append(data);
    } else {
        state.strMottaget = data;
        state.blockStartedMs = now;
    }
    state.lastArrivalMs = now;
    if (state.blnÅskådarbildUppe && display != nullptr) {
        display->tmrUppdatera.setEnabled(true);
    } else {
        // Refused: nothing of it may join a block that arrives once the display is open.
        state.strMottaget.clear();
        m_program.platform.dialogs.messageBox(
            QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!"), QStringLiteral("Fel"),
            MsgIcon::Critical);
    }
}

void Connection::tcpPeer_Close() {
    m_program.tcpPeer.Close();
    m_program.state.blnAnsluten = false;
    m_program.autoanslutning.StartaAutoanslutning();
}

void Connection::tcpPeer_Error(int /*number*/, const QString& /*description*/) {
    m_program.tcpPeer.Close();
    m_program.state.blnAnsluten = false;
    m_program.state.blnTimeoutTCP = true;
    m_program.autoanslutning.StartaAutoanslutning();
}
