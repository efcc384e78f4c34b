#pragma once

#include <QtGlobal>

struct CompetitionState;
class Grid;

// One tick of the page timer: brings the next page of a list longer than the screen into view,
// and after the page that shows the last row returns to the top. The row brought into view is
// kept in intScrollRad, 1 being the top; the rows of a page follow the list's font size.
void flyttaScrollbar(CompetitionState& state, qint16 intTeckenStorlek, Grid& grid);
