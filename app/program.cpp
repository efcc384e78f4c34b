#include "app/program.h"

#include "app/window_system.h"
#include "display/page_turning.h"
#include "display/spectator_display.h"
#include "platform/tcp_peer.h"

namespace {
constexpr int SplashMs = 2500;
constexpr int DefaultPageMs = 30000;
} // namespace

Program::Program(Platform& platform_, TcpPeer& tcpPeer_, Identity identity_)
    : platform(platform_)
    , tcpPeer(tcpPeer_)
    , identity(std::move(identity_))
    , tmrSplash(platform_.clock, SplashMs)
    , tmrOmns(platform_.clock, modAutoanslutningTCP::TickMs)
    , tmrTimeoutTCP(platform_.clock, Connection::TimeoutMs)
    , tmrFlyttaScrollbar(platform_.clock, DefaultPageMs)
    , connection(*this)
    , autoanslutning(*this) {
    tmrTimeoutTCP.onTick = [this] {
        state.blnTimeoutTCP = true;
    };
    tmrOmns.onTick = [this] {
        autoanslutning.tmrOmns_Timer();
    };
    tmrFlyttaScrollbar.onTick = [this] {
        if (frmÅskådarbild* display = windows().display()) {
            flyttaScrollbar(state, display->vbagrVisa);
        }
    };
    tcpPeer.events.DataArrival = [this](qint64 bytes) {
        connection.tcpPeer_DataArrival(bytes);
    };
    tcpPeer.events.Close = [this] {
        connection.tcpPeer_Close();
    };
    tcpPeer.events.Error = [this](int number, const QString& description) {
        connection.tcpPeer_Error(number, description);
    };
}

Program::~Program() {
    tcpPeer.events = {};
}
