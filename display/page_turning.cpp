// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/page_turning.h"

#include "display/competition_state.h"
#include "display/list_scale.h"
#include "platform/grid.h"

#include <algorithm>

namespace {

using listdesign::Paging;

// The pages that it takes to bring row into view: one while it is on the first page, then one
// per step.
int pagesTo(int row, const Paging& paging) {
    if (row <= paging.rowsShown) {
        return 1;
    }
    return 1 + (row - paging.rowsShown + paging.step - 1) / paging.step;
}

} // namespace

void scrollToNextPage(CompetitionState& state, qint16 intTeckenStorlek, Grid& grid) {
    scrollToNextPage(state, listdesign::pagingOf(listdesign::forFontSize(intTeckenStorlek)), grid);
}

void scrollToNextPage(CompetitionState& state, const Paging& paging, Grid& grid) {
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
    return pagePosition(scrollRow, rowCount, listdesign::pagingOf(listdesign::forFontSize(fontSize)));
}

PagePosition pagePosition(int scrollRow, int rowCount, const Paging& paging) {
    const int pages = pagesTo(rowCount, paging);
    return {std::clamp(pagesTo(scrollRow, paging), 1, pages), pages};
}
