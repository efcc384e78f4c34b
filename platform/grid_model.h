#pragma once

#include "platform/grid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringView>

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

    explicit GridModel(QObject* parent = nullptr);

    void Clear(bool columnsToo);
    void AddColumn(const Grid::Column& column);
    void AddRow();
    void setRowHeight(int row, int pixels);
    void SetCell(int row, int column, const Grid::Value& value);
    void SetCell(int row, int column, const Grid::Value& value, int alignment, int foreColour,
                 const QFont& font);
    [[nodiscard]] QString CellText(int row, int column) const;
    [[nodiscard]] int RowCount() const { return static_cast<int>(m_rows.size()); }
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

    // The grid's alignment flags as Qt's: 1 centred, 2 right, otherwise left; always centred in height.
    [[nodiscard]] static Qt::Alignment toQtAlignment(int flags);
    // An RGB number 0xBBGGRR as a colour.
    [[nodiscard]] static QColor toColour(int rgb);
    // A number in the regional form, without trailing zeros or digit grouping: 585, 104,3.
    [[nodiscard]] QString numberText(double value) const;

private:
    struct Cell {
        Grid::Value value = QString();
        std::optional<int> alignment;
        int foreColour = Grid::Default;
        std::optional<QFont> font;
        // The font a number is shown in when it had to be made narrower to fit.
        std::optional<QFont> fittedFont;
    };
    struct ColumnSpec {
        QString header;
        std::optional<int> alignment;
        std::optional<int> width;
        std::optional<QFont> titleFont;
    };
    struct Row {
        std::vector<Cell> cells;
        std::optional<int> height;
    };

    [[nodiscard]] const Cell* cellAt(int row, int column) const;
    [[nodiscard]] Cell* cellAt(int row, int column);
    [[nodiscard]] QString textOf(const Cell& cell) const;
    void cellChanged(int row, int column);
    void fitCell(Cell& cell, int column) const;
    // The font, narrowed as little as needed for text to take no more than room pixels.
    [[nodiscard]] static std::optional<QFont> fitted(const QFont& font, const QString& text, int room);

    std::vector<ColumnSpec> m_columns;
    std::vector<Row> m_rows;
    QLocale m_locale;
    struct TextRoom {
        int cellPadding;
        int titlePadding;
        QFont gridFont;
    };
    std::optional<TextRoom> m_textRoom;
};
