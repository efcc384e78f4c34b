// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/list_scale.h"
#include "display/results/marking.h"
#include "display/spectator_display.h"
#include "display/squad_display.h"
#include "model/competition_type.h"
#include "platform/grid.h"
#include "platform/number_conversion.h"
#include "platform/run_time_error.h"

#include <algorithm>
#include <limits>

namespace {

// Lane, name, club and class: left, single line, ellipsis at a word end.
constexpr int LaneCellAlignment = Grid::AlignLeftOneLine;
// The last data line a 16-bit line number can reach.
constexpr int LastReachableLine = std::numeric_limits<qint16>::max() - 1;

// Field 5 as a number of shots; a field that is no number or beyond 16 bits is neither 40 nor 60.
qint16 shotsOfLine(const QString& field) {
    const auto number = textToNumber(field);
    if (!number) {
        return 0;
    }
    try {
        return toInt16(*number);
    } catch (const RunTimeError&) {
        return 0;
    }
}

} // namespace

void frmÅskådarbild::Fyll_gridden_Skjutlag(const QStringList& arrRader) {
    CompetitionState& state = m_display.state();
    Timer& pageTimer = m_display.tmrFlyttaScrollbar();

    state.intRad = 1;
    TeckenStorlekar();
    pageTimer.setInterval(m_display.environment().lngBytIntervall());
    m_vbagrVisa.setRedraw(false);
    if (!m_list.blnSammaLista) {
        m_vbagrVisa.Clear();
        pageTimer.setEnabled(false);
        m_changeMarks.forget();
    } else {
        m_changeMarks.beginUpdate();
    }
    const int rowsBefore = m_vbagrVisa.RowCount();
    // The last element of the block is never a data line: it follows the last CR LF.
    const int end = std::min(static_cast<int>(arrRader.size()) - 1, LastReachableLine + 1);
    while (state.intRad < end) {
        fillDataLine(arrRader.at(state.intRad));
        ++state.intRad;
    }
    m_changeMarks.endUpdate();
    m_vbagrVisa.setRedraw(true);

    // An update in place that had to add rows pages as a rebuilt list would, so that no lane goes unseen.
    const bool rowsAdded =
        m_list.blnSammaLista && m_vbagrVisa.RowCount() > rowsBefore && !pageTimer.Enabled();
    if (m_vbagrVisa.RowCount() > m_display.rowsOnOnePage() && (!m_list.blnSammaLista || rowsAdded)) {
        state.intScrollRad = 1;
        pageTimer.setEnabled(true);
    }
}

void frmÅskådarbild::fillDataLine(const QString& line) {
    CompetitionState& state = m_display.state();
    const int row = state.intRad;

    // An empty line has no fields at all: every slot is cleared and the row is an empty lane.
    state.arrFält = line.isEmpty() ? QStringList() : line.split(QLatin1Char('|'));
    const int copied = std::min(static_cast<int>(state.arrFält.size()), FieldSlots);
    for (int field = 0; field < FieldSlots; ++field) {
        m_arrRadFält[field] = field < copied ? state.arrFält.at(field) : QString();
    }

    const QFont& normal = *m_fntNormal;
    auto writeLaneCell = [&](int column, int field) {
        m_vbagrVisa.SetCell(row, column, m_arrRadFält[field], LaneCellAlignment, -1, Grid::Default,
                            Grid::Default, normal);
    };

    // In place, a block longer than the list gets its missing rows as a rebuild would give them.
    if (!m_list.blnSammaLista || row > m_vbagrVisa.RowCount()) {
        m_vbagrVisa.AddRow();
        if (const auto height = listdesign::rowHeightFor(m_display.environment().intTeckenStorlek())) {
            m_vbagrVisa.setRowHeight(row, *height);
        }
        writeLaneCell(1, 0);
    }

    // An empty lane that the grid already shows empty is left as it is.
    if (m_arrRadFält[1].isEmpty() && m_vbagrVisa.CellText(row, 2).isEmpty()) {
        return;
    }
    writeLaneCell(2, 1);
    writeLaneCell(3, 2);
    writeLaneCell(4, 3);

    if (state.blnSport) {
        SportskytteResultat(shotsOfLine(m_arrRadFält[5]));
    } else if (state.blnMix) {
        if (m_arrRadFält[4] == competitionType::Sport) {
            SportskytteResultatMix(shotsOfLine(m_arrRadFält[5]));
        } else if (m_arrRadFält[4] == competitionType::Nat) {
            NationellaResultat();
        }
    } else if (state.blnNat) {
        NationellaResultat();
    }
}

results::ResultRow frmÅskådarbild::resultRow() {
    if (!m_fntNormal || !m_fntFet) {
        TeckenStorlekar();
    }
    const CompetitionState& state = m_display.state();
    return {m_vbagrVisa,  state.intRad, m_arrRadFält, state.blnTiondelar, state.dblTiondelsGräns,
            *m_fntNormal, *m_fntFet};
}
