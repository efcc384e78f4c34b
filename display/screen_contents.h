// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/list_on_screen.h"
#include "platform/grid.h"
#include "platform/number_texts.h"

#include <optional>

struct CompetitionState;

// The display window's grid as the display writes it: every call goes on to the grid unchanged,
// and the writes make the list on screen as one value at the same time (the columns with their
// kinds, the cells' texts, red and change marks), so that nobody reads the grid back. A text
// written is kept as the same string the grid holds.
class ScreenContents final : public Grid {
public:
    // list is the value this grid's writes make; it starts empty, as the grid does.
    ScreenContents(Grid& grid, model::ListOnScreen& list);

    // A column and what it holds, as the layout adds it.
    void addColumn(const Column& column, model::ColumnKind kind);
    [[nodiscard]] const model::ListOnScreen& list() const { return m_list; }
    [[nodiscard]] model::ListOnScreen& list() { return m_list; }

    void setRedraw(bool redraw) override { m_grid.setRedraw(redraw); }
    void Clear(bool columnsToo = false) override;
    // A column the layout did not name the kind of holds something other.
    void AddColumn(const Column& column) override { addColumn(column, model::ColumnKind::Other); }
    void AddRow() override;
    void setRowHeight(int row, int pixels) override { m_grid.setRowHeight(row, pixels); }
    void SetCell(int row, int column, const Value& value) override;
    void SetCell(int row, int column, const Value& value, int alignment, int icon, int backColour,
                 int foreColour, const QFont& font) override;
    [[nodiscard]] QString CellText(int row, int column) const override {
        return m_grid.CellText(row, column);
    }
    [[nodiscard]] int RowCount() const override { return m_grid.RowCount(); }
    [[nodiscard]] int ColumnCount() const override { return m_grid.ColumnCount(); }
    [[nodiscard]] QString ColumnTitle(int column) const override { return m_grid.ColumnTitle(column); }
    [[nodiscard]] int CellForeColour(int row, int column) const override {
        return m_grid.CellForeColour(row, column);
    }
    void setScrollToRow(int row) override { m_grid.setScrollToRow(row); }
    void RefreshView() override { m_grid.RefreshView(); }
    void setGridOptionA(bool value) override { m_grid.setGridOptionA(value); }
    void setGridOptionB(bool value) override { m_grid.setGridOptionB(value); }
    void setGridOptionC(int value) override { m_grid.setGridOptionC(value); }
    void setPlacement(int topTwips, int leftTwips, int heightTwips, int widthTwips) override {
        m_grid.setPlacement(topTwips, leftTwips, heightTwips, widthTwips);
    }
    void setChangeMark(int mark) override;
    void clearChangeMark(int mark) override;

private:
    // Writes the cell at the grid's row and column (from 1), where the grid has one: its text as
    // the grid shows it, and its red where the write gives a colour.
    void write(int row, int column, const Value& value, std::optional<bool> red);
    [[nodiscard]] QString numberText(double value);

    Grid& m_grid;
    model::ListOnScreen& m_list;
    // Numbers as the grid shows them, the same texts.
    NumberTexts m_numberTexts;
    int m_changeMark = 0;
    // Rows from 1 to this were there when marking began.
    qsizetype m_markableRows = 0;
};

// The type of the competition on screen.
[[nodiscard]] model::ListType typeOnScreen(const CompetitionState& state);
