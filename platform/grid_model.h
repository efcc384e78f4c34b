// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/grid.h"
#include "platform/number_texts.h"
#include "platform/text_fitting.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <limits>
#include <optional>
#include <vector>

// The cells of the squad list's grid as a table model: per cell its value (text or number), its
// alignment flags, fore colour and font; per column its title, alignment and width; per row its
// height. The operations take the grid's numbering (rows and columns from 1); the model's indexes
// count from 0 as Qt's do. A row or column that does not exist is not written and reads empty.
class GridModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    // The face the grid's design names, in its design size. Where a system lacks it, the sans
    // faces of the same cut stand in for it (from the first grid made on).
    static constexpr QStringView DesignFace = u"MS Sans Serif";
    static constexpr int DesignPointSize = 12;

    // True for a cell that holds a number rather than a text.
    static constexpr int NumberRole = Qt::UserRole;

    explicit GridModel(QObject* parent = nullptr);

    void Clear(bool columnsToo);
    void AddColumn(const Grid::Column& column);
    void AddRow();
    void setRowHeight(int row, int pixels);
    void SetCell(int row, int column, const Grid::Value& value);
    void SetCell(int row, int column, const Grid::Value& value, int alignment, int foreColour,
                 const QFont& font);
    [[nodiscard]] QString CellText(int row, int column) const;
    [[nodiscard]] int RowCount() const {
        return m_clearPending ? m_rebuiltRows : static_cast<int>(m_rows.size());
    }
    [[nodiscard]] int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    [[nodiscard]] QString columnTitle(int column) const;
    [[nodiscard]] int cellForeColour(int row, int column) const;
    // The width a column was added with, or none.
    [[nodiscard]] std::optional<int> columnWidth(int column) const;
    [[nodiscard]] std::optional<int> rowHeight(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Numbers and column titles are shown narrower where they would not fit their column: the
    // view tells how many pixels of a column's width a cell's and a title's text cannot use, and
    // the font it shows cells in that carry none of their own. Without this nothing is fitted.
    void setTextRoom(int cellPadding, int titlePadding, const QFont& gridFont);

    // The grid as drawn at a scale of its layout: fonts that many times their size, and columns
    // as wide as given (column 1 first; a column not given keeps the width it was added with).
    // Numbers and titles are fitted to these widths. At 1 the fonts are the cells' own.
    void setShownScale(double factor, const std::vector<int>& columnWidths);
    // The pixels a column needs at a scale so that none of its numbers and not its title would be
    // narrowed; names and other texts end in an ellipsis instead and need nothing.
    [[nodiscard]] int textNeed(int column, double factor) const;
    // The pixels a column needs at a scale for its title and every text in it to show whole.
    [[nodiscard]] int wholeWidth(int column, double factor) const;

    // Changed cells: while a mark other than 0 is set, a write that changes what a cell of a row
    // that was there when marking began shows gives the cell the mark. Marked cells show a light
    // background, where marks are shown at all; the cells' colours stay as written. The cells
    // that a mark's end draws again are told as held changes are (see holdChanges).
    void setChangeMark(int mark);
    void clearChangeMark(int mark);
    void setMarksShown(bool shown);
    [[nodiscard]] int changeMark(int row, int column) const;
    static const QColor MarkBackground;
    // The accessible description of a cell in red.
    static inline const QString TopResultDescription = QStringLiteral("toppresultat");

    // While held, changed cells are gathered instead of told one by one; releasing tells them per
    // run of consecutive changed rows, one change for each run of consecutive columns changed in
    // that run (a column that none of its rows changed is not told, even between two that did),
    // changed row heights as one change of the rows between the first and the last, and added
    // rows as one insertion (the grid's own operations see them at once). Rows cleared and added
    // again while held are told as the cells and heights that differ from before.
    // A write that leaves a cell or a height as it was is no change at all, held or not.
    void holdChanges();
    void releaseChanges();

    // The grid's alignment flags as Qt's: 1 centred, 2 right, otherwise left; always centred in height.
    [[nodiscard]] static Qt::Alignment toQtAlignment(int flags);
    // An RGB number 0xBBGGRR as a colour.
    [[nodiscard]] static QColor toColour(int rgb);
    // A number in the regional form, without trailing zeros or digit grouping: 585, 104,3.
    [[nodiscard]] QString numberText(double value) const;

private:
    // A list has tens of thousands of cells in two or three fonts: a cell keeps the number of its
    // font in the model's few, and how far a number's is narrowed to fit, not fonts of its own.
    struct Cell {
        // The value as shown: a text as written, a number's text made once at the write rather
        // than at every paint.
        QString text;
        double number = 0.0;
        int foreColour = Grid::Default;
        int mark = 0;
        int alignment = NoAlignment;
        // 0 for none, else 1 + its place in m_fonts.
        quint16 font = 0;
        // The stretch a number is shown at to fit its column; 0 where it is not narrowed.
        quint8 stretch = 0;
        bool isNumber = false;
    };
    // Tens of thousands of cells: a few words each, the text's own characters apart.
    static_assert(sizeof(Cell) <= 48);
    static constexpr int NoAlignment = std::numeric_limits<int>::min();
    struct ColumnLayout {
        QString header;
        std::optional<int> alignment;
        std::optional<int> width;
        std::optional<QFont> titleFont;
        // The widest of the title and the numbers (0) or all texts (1), as last measured at a
        // scale: kept until a text or font of the column changes.
        struct Widest {
            double factor = 0.0;
            int pixels = -1;
        };
        mutable std::array<Widest, 2> widest{};
    };
    struct Row {
        std::vector<Cell> cells;
        std::optional<int> height;
        // The columns changed while changes are held: bit n for column n (from 0), the last bit
        // for any column from there on.
        quint64 changedColumns = 0;
    };
    // What views still show of a row filled in again while changes are held: the cells (by
    // column, from 0) and the height that differ from the new row's.
    struct Before {
        std::vector<std::pair<int, Cell>> cells;
        std::optional<std::optional<int>> height;
    };

    [[nodiscard]] const Cell* cellAt(int row, int column) const;
    [[nodiscard]] Cell* cellAt(int row, int column);
    [[nodiscard]] QString textOf(const Grid::Value& value) const;
    // A font's number in m_fonts (0 for none), added when new.
    [[nodiscard]] quint16 fontNumber(const std::optional<QFont>& font);
    [[nodiscard]] std::optional<QFont> fontOf(const Cell& cell) const;
    [[nodiscard]] static std::optional<int> alignmentOf(const Cell& cell);
    // The font a cell is shown in where not its own (drawn at the grid's scale, or narrowed).
    [[nodiscard]] std::optional<QFont> shownFont(const Cell& cell) const;
    // More fonts than a cell can number: the table keeps only those cells use.
    void keepUsedFontsOnly();
    enum Change { Unchanged, LookChanged, TextChanged };
    // Writes the cell of row: what changed of it (a text or font is a change of look too). While
    // marking, a changed text marks it.
    Change write(Cell& cell, int row, int column, const Grid::Value& value, std::optional<int> alignment,
                 int foreColour, const std::optional<QFont>& font);
    // Writes a cell and tells views what they need to know of it.
    void writeCell(int row, int column, const Grid::Value& value, std::optional<int> alignment,
                   int foreColour, const std::optional<QFont>& font);
    void cellChanged(int row, int column);
    // Tells the changes of rows firstRow to lastRow (from 0): one for each run of consecutive
    // columns among those changed (bits as a row keeps them).
    void tellChangedColumns(int firstRow, int lastRow, quint64 columns);
    void tellAddedRows();
    void tellRebuiltRows();
    [[nodiscard]] bool sameLook(const Cell& a, const Cell& b) const;
    [[nodiscard]] static bool sameText(const Cell& a, const Cell& b);
    // While a cleared list is filled again: the rows filled so far, the row being filled and what
    // views still show of the rows before it. Each row filled is set against the row it replaces
    // when the next begins, and only what differs of the old one is kept.
    [[nodiscard]] bool isRebuilt(int rowIndex) const { return m_clearPending && rowIndex < m_rebuiltRows; }
    void beginRebuiltRow();
    void finishRebuiltRow();
    // A write to a row filled again that is finished already: what it changes is kept as shown.
    void keepShownBefore(int rowIndex, int column, Cell was);
    // The cell and the height views know of: while a cleared list is filled again, the old ones.
    [[nodiscard]] const Cell& shownCell(int rowIndex, int column) const;
    [[nodiscard]] std::optional<int> shownHeight(int rowIndex) const;
    void fitCell(Cell& cell, int column);
    void fitTitle(ColumnLayout& layout, int column);
    [[nodiscard]] std::optional<int> shownWidth(int column) const;
    // A font at the grid's scale; copies of one font give copies of one scaled font.
    [[nodiscard]] QFont scaledFont(const QFont& font);
    // The widest of a column's title and its numbers, or all its texts, at a scale.
    [[nodiscard]] int widestText(int column, double factor, bool numbersOnly) const;
    [[nodiscard]] int measureWidest(int column, double factor, bool numbersOnly) const;
    // The advances of texts measured in a font (as QFontMetricsF gives them), kept per font and
    // text: a column's numbers repeat from lane to lane and from block to block.
    [[nodiscard]] QHash<QString, qreal>& advancesIn(const QFont& font) const;
    void textsChanged(int column);
    // Tells views that a role of every cell they know of changed.
    void allCellsChanged(int role);

    std::vector<ColumnLayout> m_columns;
    std::vector<Row> m_rows;
    NumberTexts m_numberTexts;
    struct TextRoom {
        int cellPadding;
        int titlePadding;
        QFont gridFont;
    };
    std::optional<TextRoom> m_textRoom;
    TextFitting m_fitting;
    double m_scale = 1.0;
    std::vector<int> m_shownWidths;
    // Fonts and their copies at m_scale.
    std::vector<std::pair<QFont, QFont>> m_scaledFonts;
    // The cells' own fonts, and their shown fonts by (font number, stretch), at m_scale.
    std::vector<QFont> m_fonts;
    mutable QHash<int, QFont> m_shownFonts;
    // The advances measured, per font as measured (the few fonts of a list, at a scale or two).
    mutable std::vector<std::pair<QFont, QHash<QString, qreal>>> m_advances;
    int m_changeMark = 0;
    // Rows from 1 to this were there when marking began.
    int m_markableRows = 0;
    bool m_marksShown = false;
    bool m_holding = false;
    // The rows that views know of: rows added while changes are held are told on release.
    int m_toldRows = 0;
    // Rows cleared while changes are held and being filled again: m_rows holds the new rows up
    // to m_rebuiltRows and the old ones after them, as views still show them.
    bool m_clearPending = false;
    int m_rebuiltRows = 0;
    // The rows views knew of when the list was cleared.
    int m_rowsBefore = 0;
    std::vector<Before> m_before;
    // The row being filled again (from 0, -1 for none) and the old row it replaces, whole.
    int m_fillingRow = -1;
    Row m_fillingBefore;
    // The columns whose texts or fonts differ from before the clear, and what was measured then.
    std::vector<bool> m_textsChangedSinceClear;
    std::vector<std::array<ColumnLayout::Widest, 2>> m_widestBefore;
    // The rows (from 0) that may hold gathered changes.
    int m_changedFrom = 0;
    int m_changedTo = -1;
    // The rows (from 0) whose heights changed while changes are held.
    int m_heightsFrom = std::numeric_limits<int>::max();
    int m_heightsTo = -1;
};
