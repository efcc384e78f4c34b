#pragma once

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "display/spectator_display.h"
#include "platform/grid_view.h"

#include <QStringList>

namespace bench {

// The display window's logic over the real grid, offscreen: a refresh is what the refresh
// timer would run once the block has been taken apart into lines.
struct RealGrid {
    FakePlatform fake;
    StandInTcpPeer peer;
    Program program{fake.platform, peer, {QStringLiteral("Kvalvy"), QStringLiteral("/opt/kvalvy")}};
    GridView grid;
    FakeDisplayHost host;
    frmÅskådarbild display{program, grid, host};

    explicit RealGrid(int fontSize = 12) {
        program.state.intTeckenStorlek = static_cast<qint16>(fontSize);
        display.Load();
        program.state.blnNyttRutnät = true;
    }

    void refresh(const QStringList& lines) {
        program.state.arrRader = lines;
        display.TaRedaPåData();
    }
};

} // namespace bench
