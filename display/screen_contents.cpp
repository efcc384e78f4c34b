// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/screen_contents.h"

#include "display/competition_state.h"
#include "platform/grid.h"

ScreenContents::Type typeOnScreen(const CompetitionState& state) {
    if (state.blnSport) {
        return ScreenContents::Type::Sport;
    }
    if (state.blnNat) {
        return ScreenContents::Type::Nat;
    }
    return state.blnMix ? ScreenContents::Type::Mix : ScreenContents::Type::None;
}

ScreenContents readScreen(const Grid& grid, const QString& caption, ScreenContents::Type type) {
    ScreenContents contents{caption, type, {}, {}};
    const int columns = grid.ColumnCount();
    for (int column = 1; column <= columns; ++column) {
        contents.columnTitles.append(grid.ColumnTitle(column));
    }
    for (int row = 1; row <= grid.RowCount(); ++row) {
        QList<ScreenContents::Cell> cells;
        for (int column = 1; column <= columns; ++column) {
            cells.append({grid.CellText(row, column), grid.CellForeColour(row, column) == Grid::Red});
        }
        contents.rows.append(cells);
    }
    return contents;
}
