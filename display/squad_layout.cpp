#include "app/program.h"
#include "display/display_host.h"
#include "display/spectator_display.h"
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
    int bana;
    int namn;
    int förening;
    int klass;
};
constexpr LaneColumnWidths SportWidths{32, 212, 147, 67};
constexpr LaneColumnWidths MixWidths{32, 184, 117, 55};
constexpr LaneColumnWidths NatWidths{32, 204, 142, 60};

constexpr int SeriesWidth = 35;
constexpr int TotalWidth = 50;
constexpr int SeriesAlignment = Grid::AlignRight;
constexpr int TotalAlignment = Grid::AlignCentre;
constexpr int MixGridOptionC = 23;

void addLaneColumns(Grid& grid, const LaneColumnWidths& widths) {
    const QString bana = QStringLiteral("Bana");
    const QString namn = QStringLiteral("Namn");
    grid.AddColumn({bana, bana, std::nullopt, widths.bana});
    grid.AddColumn({namn, namn, std::nullopt, widths.namn});
    grid.AddColumn({std::nullopt, QStringLiteral("Förening"), std::nullopt, widths.förening});
    grid.AddColumn({std::nullopt, QStringLiteral("Klass"), std::nullopt, widths.klass});
}

void addResultColumns(Grid& grid, int series, const std::initializer_list<int>& totals) {
    for (int k = 1; k <= series; ++k) {
        grid.AddColumn({std::nullopt, QString::number(k), SeriesAlignment, SeriesWidth});
    }
    for (const int shots : totals) {
        grid.AddColumn({std::nullopt, QString::number(shots), TotalAlignment, TotalWidth});
    }
}

} // namespace

void frmÅskådarbild::Load() {
    SharedState& state = m_program.state;
    // The widget keeps its icon when the file is missing or unreadable.
    m_host.setIcon(state.strIkonMapp + QStringLiteral("/Skärm.ico"));
    TeckenStorlekar();
    state.blnÅskådarbildUppe = true;
    vbagrVisa.setPlacement(GridTopTwips, GridLeftTwips, GridHeightTwips, GridWidthTwips);
}

void frmÅskådarbild::TeckenStorlekar() {
    const int size = m_program.state.intTeckenStorlek;
    if (!fntFet) {
        fntFet.emplace();
    }
    fntFet->setBold(true);
    fntFet->setFamily(ListFace);
    fntFet->setPointSize(size);
    if (!fntNormal) {
        fntNormal.emplace();
    }
    fntNormal->setFamily(ListFace);
    fntNormal->setPointSize(size);
}

void frmÅskådarbild::Skapa_rutnät_Skjutlagslista() {
    SharedState& state = m_program.state;
    try {
        vbagrVisa.setRedraw(false);
        vbagrVisa.Clear(true);
        if (state.blnSport) {
            addLaneColumns(vbagrVisa, SportWidths);
            addResultColumns(vbagrVisa, 6, {40, 60});
            m_program.platform.pump.yield();
        } else if (state.blnMix) {
            vbagrVisa.setGridOptionC(MixGridOptionC);
            addLaneColumns(vbagrVisa, MixWidths);
            addResultColumns(vbagrVisa, 8, {40, 60});
        } else if (state.blnNat) {
            addLaneColumns(vbagrVisa, NatWidths);
            addResultColumns(vbagrVisa, 8, {40});
            m_program.platform.pump.yield();
        }
        vbagrVisa.setGridOptionA(true);
        vbagrVisa.setGridOptionB(false);
        vbagrVisa.setRedraw(true);
        state.blnNyttRutnät = false;
    } catch (const RunTimeError& error) {
        // The next refresh builds the columns again; the fill that follows draws again.
        m_program.platform.dialogs.messageBox(error.description() + QLatin1Char(' ') +
                                                  QString::number(error.number()),
                                              m_program.identity.title, MsgIcon::None);
    }
}
