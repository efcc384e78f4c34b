// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "fake_platform.h"
#include "fake_windows.h"

#include "display/display_environment.h"
#include "display/spectator_display.h"
#include "display/squad_display.h"
#include "platform/grid_view.h"
#include "settings/settings_state.h"

#include <QStringList>

namespace bench {

// What the display needs of the program, with the block's lines handed over as they are: a
// refresh measured here is the header reading and the fill, not the reception.
class BlockEnvironment final : public DisplayEnvironment {
public:
    [[nodiscard]] BlockTake takeBlock(qint64 /*nowMs*/) override { return {BlockTake::Answer::Lines, lines}; }
    [[nodiscard]] qint16 intTeckenStorlek() const override { return fontSize; }
    [[nodiscard]] qint32 lngBytIntervall() const override { return SettingsState{}.lngBytIntervall; }
    [[nodiscard]] QString applicationTitle() const override { return QStringLiteral("Kvalvy"); }
    [[nodiscard]] QString strIkonMapp() const override { return QStringLiteral("/opt/kvalvy/Grafik/Ikoner"); }

    QStringList lines;
    qint16 fontSize = 12;
};

// The display window's logic over the real grid, offscreen: a refresh is what the refresh
// timer runs once the block has been taken apart into lines.
struct RealGrid {
    FakePlatform fake;
    BlockEnvironment environment;
    SpectatorDisplay squad{fake.platform, environment};
    GridView grid;
    FakeDisplayHost host;
    frmÅskådarbild display{squad, grid, host};

    explicit RealGrid(int fontSize = 12) {
        environment.fontSize = static_cast<qint16>(fontSize);
        display.Load();
        squad.rebuildAtNextRefresh();
    }

    void refresh(const QStringList& lines) {
        environment.lines = lines;
        display.TaRedaPåData(lines);
    }
};

} // namespace bench
