// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/list_scale.h"

#include <QtGlobal>

struct CompetitionState;
class Grid;

// One tick of the page timer: brings the next page of a list longer than the screen into view,
// and after the page that shows the last row returns to the top. The row brought into view is
// kept in intScrollRad, 1 being the top; the rows of a page follow the list's font size.
void scrollToNextPage(CompetitionState& state, qint16 intTeckenStorlek, Grid& grid);
// The same tick for a page of any number of lanes, with the arithmetic of that page.
void scrollToNextPage(CompetitionState& state, const listdesign::Paging& paging, Grid& grid);

// Which page the view shows, as the page timer counts them: the first page at the top, each tick
// one more, the last page where the last row comes into view. A list that fits shows page 1 of 1.
struct PagePosition {
    int page = 1;
    int pages = 1;
};
[[nodiscard]] PagePosition pagePosition(int scrollRow, int rowCount, int fontSize);
[[nodiscard]] PagePosition pagePosition(int scrollRow, int rowCount, const listdesign::Paging& paging);
