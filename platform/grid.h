// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QFont>
#include <QString>

#include <optional>
#include <variant>

// The squad list's grid: a header row of column titles above rows of cells, each cell with a
// value, alignment, fore colour and font, scrolled vertically. Rows and columns count from 1 in
// the order added; widths and heights are pixels, placement is twips.
class Grid {
public:
    // Alignment flags of a cell or column.
    static constexpr int AlignLeft = 0;
    static constexpr int AlignCentre = 1;
    static constexpr int AlignRight = 2;
    static constexpr int SingleLine = 0x20;
    static constexpr int WordEllipsis = 0x40000;
    // Left, on one line, cut at a word end with an ellipsis: the lane's texts, an empty series.
    static constexpr int AlignLeftOneLine = AlignLeft | SingleLine | WordEllipsis;
    // A cell without a picture.
    static constexpr int NoIcon = -1;
    // Colours are RGB numbers as 0xBBGGRR; -1 is the default.
    static constexpr int Red = 255;
    static constexpr int Black = 0;
    static constexpr int Default = -1;

    // A cell holds a text or a number; a number is shown in the regional form.
    using Value = std::variant<QString, double>;

    struct Column {
        std::optional<QString> key;
        std::optional<QString> header;
        std::optional<int> alignment;
        std::optional<int> width;
    };

    virtual ~Grid() = default;

    // False before bulk changes, true after: no repaint in between, one after.
    virtual void setRedraw(bool redraw) = 0;
    // Removes all rows; with columnsToo also every column.
    virtual void Clear(bool columnsToo = false) = 0;
    virtual void AddColumn(const Column& column) = 0;
    virtual void AddRow() = 0;
    virtual void setRowHeight(int row, int pixels) = 0;
    // The short form: row, column and value, nothing else said about the cell.
    virtual void SetCell(int row, int column, const Value& value) = 0;
    virtual void SetCell(int row, int column, const Value& value, int alignment, int icon, int backColour,
                         int foreColour, const QFont& font) = 0;
    [[nodiscard]] virtual QString CellText(int row, int column) const = 0;
    [[nodiscard]] virtual int RowCount() const = 0;
    [[nodiscard]] virtual int ColumnCount() const = 0;
    // A column's title as the header row shows it; empty for a column that is not there.
    [[nodiscard]] virtual QString ColumnTitle(int column) const = 0;
    // A cell's fore colour; Default for a cell never coloured or not there.
    [[nodiscard]] virtual int CellForeColour(int row, int column) const = 0;
    // Together: the row becomes visible with the least scrolling.
    virtual void setScrollToRow(int row) = 0;
    virtual void RefreshView() = 0;

    virtual void setGridOptionA(bool value) = 0;
    virtual void setGridOptionB(bool value) = 0;
    virtual void setGridOptionC(int value) = 0;
    virtual void setPlacement(int topTwips, int leftTwips, int heightTwips, int widthTwips) = 0;

    // Changed cells, marked for the hall: while a mark other than 0 is set, a write that changes
    // what a cell of a row already there shows gives that cell the mark (a light background that
    // keeps the cell's colours); 0 stops marking. Clearing a mark takes it from every cell that
    // still has it. A grid that shows no marks ignores both.
    virtual void setChangeMark(int mark) { (void)mark; }
    virtual void clearChangeMark(int mark) { (void)mark; }
};
