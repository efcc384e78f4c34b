// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/grid.h"

#include <QTableView>

#include <utility>
#include <vector>

class GridModel;

// The squad list's grid on screen: a table view over the grid's own model, with a header row of
// column titles, fixed row heights and column widths in pixels and a vertical scroll bar. Only
// data roles carry the cells' look; nothing paints text of its own.
class GridView final : public QTableView, public Grid {
    Q_OBJECT

public:
    // The header row: high enough for its 12-point titles, low enough that 21 rows of 24 pixels
    // fit below it in the 529 pixels of the grid.
    static constexpr int HeaderHeight = 23;

    explicit GridView(QWidget* parent = nullptr);

    [[nodiscard]] GridModel& gridModel() const { return *m_model; }

    void setRedraw(bool redraw) override;
    void Clear(bool columnsToo = false) override;
    void AddColumn(const Column& column) override;
    void AddRow() override;
    void setRowHeight(int row, int pixels) override;
    void SetCell(int row, int column, const Value& value) override;
    void SetCell(int row, int column, const Value& value, int alignment, int icon, int backColour,
                 int foreColour, const QFont& font) override;
    [[nodiscard]] QString CellText(int row, int column) const override;
    [[nodiscard]] int RowCount() const override;
    [[nodiscard]] int ColumnCount() const override;
    [[nodiscard]] QString ColumnTitle(int column) const override;
    [[nodiscard]] int CellForeColour(int row, int column) const override;
    void setScrollToRow(int row) override;
    void RefreshView() override;
    void setGridOptionA(bool value) override { m_gridOptionA = value; }
    void setGridOptionB(bool value) override { m_gridOptionB = value; }
    void setGridOptionC(int value) override { m_gridOptionC = value; }
    void setPlacement(int topTwips, int leftTwips, int heightTwips, int widthTwips) override;
    void setChangeMark(int mark) override;
    void clearChangeMark(int mark) override;

    // Draws the grid at a scale of its layout: fonts and row heights that many times theirs, a
    // header row as high as given, and columns as wide as given (none given: as they were added).
    // At 1 with no widths the grid is drawn as laid out.
    void showAtScale(double factor, int headerHeight, const std::vector<int>& columnWidths);
    [[nodiscard]] double shownScale() const { return m_scale; }

    // Off, the table view draws the cells and the grid lines as any table view does (to set the
    // two side by side); on, the grid draws them itself where it can, to the same pixels.
    void setDrawingCellsItself(bool on) { m_drawsItself = on; }

    [[nodiscard]] bool gridOptionA() const { return m_gridOptionA; }
    [[nodiscard]] bool gridOptionB() const { return m_gridOptionB; }
    [[nodiscard]] int gridOptionC() const { return m_gridOptionC; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether the cells and grid lines can be drawn here, as the table view would draw them.
    [[nodiscard]] bool drawsCellsItself() const;

    // Rows or columns change while drawing is off: nothing is drawn until it is on again, and
    // then the whole grid. Cells alone that change are drawn again by themselves.
    void stopDrawing();
    [[nodiscard]] int shownRowHeight(int designPixels) const;

    GridModel* m_model;
    double m_scale = 1.0;
    std::vector<int> m_shownWidths;
    int m_headerHeight = HeaderHeight;
    bool m_drawing = true;
    bool m_stopped = false;
    // The rows were cleared and filled in again while drawing was off.
    bool m_rowsRebuilt = false;
    // Heights of rows added while drawing is off, (row, pixels), set once the rows are shown.
    std::vector<std::pair<int, int>> m_heldHeights;
    int m_scrollToRow = 0;
    bool m_drawsItself = true;
    bool m_gridOptionA = false;
    bool m_gridOptionB = false;
    int m_gridOptionC = 0;
};
