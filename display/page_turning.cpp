// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/page_turning.h"

#include "display/competition_state.h"
#include "display/list_scale.h"
#include "platform/grid.h"

#include <algorithm>

namespace {

// Per list font size: the rows the grid shows, the row the first page turn brings into view
// (one step below the first page) and the step, which keeps the last two rows of a page as the
// first two of the next.
struct Paging {
    int rowsShown;
    int firstTarget;
    int step;
};
constexpr Paging Size10{listdesign::Size10.lanesPerPage, 48, 23};
constexpr Paging Size12{listdesign::Size12.lanesPerPage, 40, 19};

Paging pagingFor(int fontSize) {
    return fontSize == 10 ? Size10 : Size12;
}

// The pages that it takes to bring row into view: one while it is on the first page, then one
// per step.
int pagesTo(int row, const Paging& paging) {
    if (row <= paging.rowsShown) {
        return 1;
    }
    return 1 + (row - paging.rowsShown + paging.step - 1) / paging.step;
}

} // namespace

void flyttaScrollbar(CompetitionState& state, qint16 intTeckenStorlek, Grid& grid) {
    const Paging paging = pagingFor(intTeckenStorlek);
    const int rows = grid.RowCount();
    if (rows <= paging.rowsShown) {
        return;
    }
    int target = 0;
    if (state.intScrollRad == 1) {
        target = std::min(paging.firstTarget, rows);
    } else if (state.intScrollRad == rows) {
        target = 1;
    } else {
        target = std::min(state.intScrollRad + paging.step, rows);
    }
    state.intScrollRad = static_cast<qint16>(target);
    grid.setScrollToRow(target);
    grid.RefreshView();
}

PagePosition pagePosition(int scrollRow, int rowCount, int fontSize) {
    const Paging paging = pagingFor(fontSize);
    const int pages = pagesTo(rowCount, paging);
    return {std::clamp(pagesTo(scrollRow, paging), 1, pages), pages};
}
