// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/display_host.h"
#include "display/list_scale.h"
#include "display/spectator_display.h"
#include "display/squad_display.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/grid.h"
#include "platform/run_time_error.h"

#include <array>

namespace {

// The grid's place in the window, laid out for a screen of 800 x 600 pixels.
constexpr int GridTopTwips = 0;
constexpr int GridLeftTwips = 0;
constexpr int GridHeightTwips = 7935;
constexpr int GridWidthTwips = 11895;

const QString ListFace = QStringLiteral("MS Sans Serif");

// The pixel widths of lane, name, club and class in one layout.
struct LaneColumnWidths {
    int lane;
    int name;
    int club;
    int shooterClass;
};
constexpr LaneColumnWidths SportWidths{32, 212, 147, 67};
constexpr LaneColumnWidths MixWidths{32, 184, 117, 55};
constexpr LaneColumnWidths NatWidths{32, 204, 142, 60};

constexpr int SeriesWidth = listdesign::SeriesWidth;
constexpr int TotalWidth = listdesign::TotalWidth;
// A column's own alignment, for a cell that says none; the result cells say theirs
// (results::SeriesCellAlignment, TotalCellAlignment).
constexpr int SeriesColumnAlignment = Grid::AlignRight;
constexpr int TotalColumnAlignment = Grid::AlignCentre;
constexpr int MixGridOptionC = 23;

using model::ColumnKind;

void addLaneColumns(ScreenContents& grid, const LaneColumnWidths& widths) {
    const QString lane = QStringLiteral("Bana");
    const QString name = QStringLiteral("Namn");
    grid.addColumn({lane, lane, std::nullopt, widths.lane}, ColumnKind::Lane);
    grid.addColumn({name, name, std::nullopt, widths.name}, ColumnKind::Name);
    grid.addColumn({std::nullopt, QStringLiteral("Förening"), std::nullopt, widths.club},
                   ColumnKind::Club);
    grid.addColumn({std::nullopt, QStringLiteral("Klass"), std::nullopt, widths.shooterClass}, ColumnKind::Class);
}

void addResultColumns(ScreenContents& grid, int series, const std::initializer_list<int>& totals) {
    for (int k = 1; k <= series; ++k) {
        grid.addColumn({std::nullopt, QString::number(k), SeriesColumnAlignment, SeriesWidth},
                       ColumnKind::Series);
    }
    for (const int shots : totals) {
        grid.addColumn({std::nullopt, QString::number(shots), TotalColumnAlignment, TotalWidth},
                       ColumnKind::Total);
    }
}

} // namespace

void frmÅskådarbild::Load() {
    CompetitionState& state = m_display.state();
    // The widget keeps its icon when the file is missing or unreadable.
    m_host.setIcon(m_display.environment().strIkonMapp() + QStringLiteral("/Skärm.ico"));
    TeckenStorlekar();
    state.blnÅskådarbildUppe = true;
    m_vbagrVisa.setPlacement(GridTopTwips, GridLeftTwips, GridHeightTwips, GridWidthTwips);
}

void frmÅskådarbild::TeckenStorlekar() {
    const int size = m_display.environment().intTeckenStorlek();
    if (!m_fntFet) {
        m_fntFet.emplace();
    }
    m_fntFet->setBold(true);
    m_fntFet->setFamily(ListFace);
    m_fntFet->setPointSize(size);
    if (!m_fntNormal) {
        m_fntNormal.emplace();
    }
    m_fntNormal->setFamily(ListFace);
    m_fntNormal->setPointSize(size);
}

void frmÅskådarbild::Skapa_rutnät_Skjutlagslista() {
    CompetitionState& state = m_display.state();
    try {
        m_vbagrVisa.setRedraw(false);
        m_vbagrVisa.Clear(true);
        if (state.blnSport) {
            addLaneColumns(m_screen, SportWidths);
            addResultColumns(m_screen, 6, {40, 60});
            m_display.platform().pump.yield();
        } else if (state.blnMix) {
            m_vbagrVisa.setGridOptionC(MixGridOptionC);
            addLaneColumns(m_screen, MixWidths);
            addResultColumns(m_screen, 8, {40, 60});
        } else if (state.blnNat) {
            addLaneColumns(m_screen, NatWidths);
            addResultColumns(m_screen, 8, {40});
            m_display.platform().pump.yield();
        }
        m_vbagrVisa.setGridOptionA(true);
        m_vbagrVisa.setGridOptionB(false);
        m_vbagrVisa.setRedraw(true);
        state.blnNyttRutnät = false;
    } catch (const RunTimeError& error) {
        // The next refresh builds the columns again; the fill that follows draws again.
        m_display.platform().dialogs.messageBox(error.descriptionAndNumber(),
                                                m_display.environment().applicationTitle(), MsgIcon::None);
    }
}
