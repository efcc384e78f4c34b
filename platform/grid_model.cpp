// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_model.h"

#include <QFontMetricsF>
#include <QSize>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace {

void substituteDesignFace() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Faces of the same narrow sans cut first, so that names and clubs fit their columns as
    // designed; a system that has the design's face uses it as it is.
    QFont::insertSubstitutions(GridModel::DesignFace.toString(),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
}
// The same text, or the same number to the last bit (so that 0 and -0 differ as their texts do).
bool sameValueAs(bool heldIsNumber, double heldNumber, const QString& heldText, const Grid::Value& written) {
    if (const auto* number = std::get_if<double>(&written)) {
        return heldIsNumber && std::bit_cast<quint64>(heldNumber) == std::bit_cast<quint64>(*number);
    }
    return !heldIsNumber && heldText == std::get<QString>(written);
}

QFont scaledBy(const QFont& font, double factor) {
    if (factor == 1.0) {
        return font;
    }
    QFont scaled = font;
    scaled.setPointSizeF(font.pointSizeF() * factor);
    return scaled;
}

} // namespace

// Pale enough that red and black results keep their contrast on it.
const QColor GridModel::MarkBackground = QColor(255, 242, 168);

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent) {
    substituteDesignFace();
}

void GridModel::Clear(bool columnsToo) {
    if (columnsToo) {
        m_changedFrom = 0;
        m_changedTo = -1;
        m_heightsFrom = std::numeric_limits<int>::max();
        m_heightsTo = -1;
        beginResetModel();
        m_rows.clear();
        m_columns.clear();
        m_shownWidths.clear();
        m_toldRows = 0;
        m_clearPending = false;
        m_rebuiltRows = 0;
        m_before.clear();
        m_fillingRow = -1;
        m_fillingBefore = {};
        endResetModel();
        return;
    }
    if (m_toldRows == 0) {
        m_rows.clear();
        return;
    }
    if (m_holding) {
        // A list cleared and filled again is told as its difference from what views show: they
        // keep reading the rows as they were until the changes are released. The old rows stay
        // where they are until a new one takes their place, and then only what differs of them.
        if (m_clearPending) {
            // Cleared again: the rows filled so far go back to what views show.
            finishRebuiltRow();
            for (int row = 0; row < m_rebuiltRows && row < m_rowsBefore; ++row) {
                for (auto& [column, cell] : m_before[row].cells) {
                    m_rows[row].cells[column] = std::move(cell);
                }
                if (m_before[row].height) {
                    m_rows[row].height = *m_before[row].height;
                }
                m_before[row] = {};
            }
        } else {
            m_clearPending = true;
            m_rowsBefore = m_toldRows;
            m_before.assign(m_toldRows, Before{});
            m_textsChangedSinceClear.assign(m_columns.size(), false);
            m_widestBefore.clear();
            for (const ColumnLayout& layout : m_columns) {
                m_widestBefore.push_back(layout.widest);
            }
        }
        m_rows.resize(m_rowsBefore);
        m_rebuiltRows = 0;
        return;
    }
    m_changedFrom = 0;
    m_changedTo = -1;
    m_heightsFrom = std::numeric_limits<int>::max();
    m_heightsTo = -1;
    beginRemoveRows({}, 0, m_toldRows - 1);
    m_rows.clear();
    m_toldRows = 0;
    endRemoveRows();
    for (int column = 1; column <= ColumnCount(); ++column) {
        textsChanged(column);
    }
}

void GridModel::AddColumn(const Grid::Column& column) {
    const int at = ColumnCount();
    beginInsertColumns({}, at, at);
    m_columns.push_back({column.header.value_or(QString()), column.alignment, column.width, std::nullopt});
    fitTitle(m_columns.back(), at + 1);
    for (Row& row : m_rows) {
        row.cells.emplace_back();
    }
    if (m_fillingRow >= 0) {
        m_fillingBefore.cells.emplace_back();
    }
    if (m_clearPending) {
        m_textsChangedSinceClear.push_back(true);
        m_widestBefore.push_back({});
    }
    endInsertColumns();
}

void GridModel::AddRow() {
    if (m_clearPending) {
        beginRebuiltRow();
        return;
    }
    m_rows.push_back({std::vector<Cell>(m_columns.size()), std::nullopt});
    for (int column = 1; column <= ColumnCount(); ++column) {
        textsChanged(column);
    }
    if (!m_holding) {
        tellAddedRows();
    }
}

void GridModel::beginRebuiltRow() {
    finishRebuiltRow();
    const int row = m_rebuiltRows++;
    if (row >= m_rowsBefore) {
        // A row more than views know of: told as added, as any.
        m_rows.push_back({std::vector<Cell>(m_columns.size()), std::nullopt});
        return;
    }
    // The old row stays whole beside the new one until the new one is filled.
    Row& taken = m_rows[row];
    m_fillingRow = row;
    m_fillingBefore.cells = std::move(taken.cells);
    m_fillingBefore.height = taken.height;
    taken.cells = std::vector<Cell>(m_columns.size());
    taken.height.reset();
}

void GridModel::finishRebuiltRow() {
    if (m_fillingRow < 0) {
        return;
    }
    const int row = m_fillingRow;
    m_fillingRow = -1;
    Row& now = m_rows[row];
    Before& before = m_before[row];
    for (int column = 0; column < ColumnCount(); ++column) {
        Cell& was = m_fillingBefore.cells[column];
        if (sameLook(was, now.cells[column])) {
            continue;
        }
        if (!sameText(was, now.cells[column])) {
            m_textsChangedSinceClear[column] = true;
        }
        before.cells.emplace_back(column, std::move(was));
    }
    if (m_fillingBefore.height != now.height) {
        before.height = m_fillingBefore.height;
    }
    m_fillingBefore = {};
}

void GridModel::keepShownBefore(int rowIndex, int column, Cell was) {
    Before& before = m_before[rowIndex];
    const bool kept = std::any_of(before.cells.begin(), before.cells.end(),
                                  [column](const auto& held) { return held.first == column; });
    if (!kept) {
        before.cells.emplace_back(column, std::move(was));
    }
    m_textsChangedSinceClear[column] = true;
}

const GridModel::Cell& GridModel::shownCell(int rowIndex, int column) const {
    if (rowIndex == m_fillingRow) {
        return m_fillingBefore.cells[column];
    }
    if (isRebuilt(rowIndex) && rowIndex < m_rowsBefore) {
        for (const auto& [at, cell] : m_before[rowIndex].cells) {
            if (at == column) {
                return cell;
            }
        }
    }
    return m_rows[rowIndex].cells[column];
}

std::optional<int> GridModel::shownHeight(int rowIndex) const {
    if (rowIndex == m_fillingRow) {
        return m_fillingBefore.height;
    }
    if (isRebuilt(rowIndex) && rowIndex < m_rowsBefore && m_before[rowIndex].height) {
        return *m_before[rowIndex].height;
    }
    return m_rows[rowIndex].height;
}

void GridModel::tellRebuiltRows() {
    finishRebuiltRow();
    const int rows = m_rebuiltRows;
    m_clearPending = false;
    m_rebuiltRows = 0;
    // What views show of the rows filled again, and what the texts needed, set against before.
    std::vector<Before> before = std::move(m_before);
    m_before.clear();
    for (int column = 0; column < ColumnCount(); ++column) {
        auto& widest = m_columns[column].widest;
        const bool same = rows == m_rowsBefore && !m_textsChangedSinceClear[column];
        widest = same ? m_widestBefore[column] : std::array<ColumnLayout::Widest, 2>{};
    }
    m_widestBefore.clear();
    m_textsChangedSinceClear.clear();
    if (rows < m_toldRows) {
        beginRemoveRows({}, rows, m_toldRows - 1);
        m_rows.resize(rows);
        m_toldRows = rows;
        endRemoveRows();
    }
    // Only the difference from before is told, with what was written before the list was cleared.
    for (int row = 0; row < m_toldRows; ++row) {
        for (const auto& [column, cell] : before[row].cells) {
            cellChanged(row + 1, column + 1);
        }
        if (before[row].height) {
            m_heightsFrom = std::min(m_heightsFrom, row);
            m_heightsTo = std::max(m_heightsTo, row);
        }
    }
}

void GridModel::tellAddedRows() {
    if (m_toldRows == RowCount()) {
        return;
    }
    // The rows are there already: views learn of them all at once.
    beginInsertRows({}, m_toldRows, RowCount() - 1);
    m_toldRows = RowCount();
    endInsertRows();
}

void GridModel::setRowHeight(int row, int pixels) {
    if (row < 1 || row > RowCount() || m_rows[row - 1].height == pixels) {
        return;
    }
    if (isRebuilt(row - 1) && row - 1 < m_rowsBefore) {
        if (row - 1 != m_fillingRow && !m_before[row - 1].height) {
            // A finished row's height changed by a later write: views show the one before.
            m_before[row - 1].height = m_rows[row - 1].height;
        }
        m_rows[row - 1].height = pixels;
        return;
    }
    m_rows[row - 1].height = pixels;
    if (!m_holding) {
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
        return;
    }
    m_heightsFrom = std::min(m_heightsFrom, row - 1);
    m_heightsTo = std::max(m_heightsTo, row - 1);
}

void GridModel::SetCell(int row, int column, const Grid::Value& value) {
    // Left-out arguments leave the cell's look as it was.
    if (const Cell* cell = cellAt(row, column)) {
        writeCell(row, column, value, alignmentOf(*cell), cell->foreColour, fontOf(*cell));
    }
}

void GridModel::SetCell(int row, int column, const Grid::Value& value, int alignment, int foreColour,
                        const QFont& font) {
    writeCell(row, column, value, alignment, foreColour, font);
}

void GridModel::writeCell(int row, int column, const Grid::Value& value, std::optional<int> alignment,
                          int foreColour, const std::optional<QFont>& font) {
    Cell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return;
    }
    const int at = row - 1;
    if (isRebuilt(at) && at < m_rowsBefore) {
        if (at == m_fillingRow) {
            // Told by its difference from the old row once the row is filled.
            write(*cell, row, column, value, alignment, foreColour, font);
            return;
        }
        Cell was = *cell;
        if (write(*cell, row, column, value, alignment, foreColour, font) != Unchanged) {
            keepShownBefore(at, column - 1, std::move(was));
        }
        return;
    }
    const Change change = write(*cell, row, column, value, alignment, foreColour, font);
    if (change == Unchanged) {
        return;
    }
    if (change == TextChanged) {
        textsChanged(column);
    }
    cellChanged(row, column);
}

bool GridModel::sameText(const Cell& a, const Cell& b) {
    const bool sameValue =
        a.isNumber ? b.isNumber && std::bit_cast<quint64>(a.number) == std::bit_cast<quint64>(b.number)
                   : !b.isNumber && a.text == b.text;
    return sameValue && a.font == b.font;
}

bool GridModel::sameLook(const Cell& a, const Cell& b) const {
    // A mark that is not shown looks like none.
    return sameText(a, b) && a.alignment == b.alignment && a.foreColour == b.foreColour &&
           (a.mark == b.mark || !m_marksShown);
}

GridModel::Change GridModel::write(Cell& cell, int row, int column, const Grid::Value& value,
                                   std::optional<int> alignment, int foreColour,
                                   const std::optional<QFont>& font) {
    const bool sameValue = sameValueAs(cell.isNumber, cell.number, cell.text, value);
    // A cell is mostly written again in the font it has.
    const quint16 fontNumber =
        cell.font != 0 && font && m_fonts[cell.font - 1] == *font ? cell.font : this->fontNumber(font);
    const bool sameFont = cell.font == fontNumber;
    const int alignmentFlags = alignment.value_or(NoAlignment);
    // A cell's fitted font follows from its value, font and column: the rest is its whole look.
    if (sameValue && sameFont && cell.alignment == alignmentFlags && cell.foreColour == foreColour) {
        return Unchanged;
    }
    if (!sameValue) {
        QString text = textOf(value);
        if (m_changeMark != 0 && row <= m_markableRows && text != cell.text) {
            cell.mark = m_changeMark;
        }
        cell.text = std::move(text);
        const auto* number = std::get_if<double>(&value);
        cell.isNumber = number != nullptr;
        cell.number = number != nullptr ? *number : 0.0;
    }
    cell.alignment = alignmentFlags;
    cell.foreColour = foreColour;
    cell.font = fontNumber;
    if (!sameValue || !sameFont) {
        fitCell(cell, column);
        return TextChanged;
    }
    return LookChanged;
}

QString GridModel::CellText(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell == nullptr ? QString() : cell->text;
}

QString GridModel::columnTitle(int column) const {
    return column < 1 || column > ColumnCount() ? QString() : m_columns[column - 1].header;
}

int GridModel::cellForeColour(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell == nullptr ? Grid::Default : cell->foreColour;
}

std::optional<int> GridModel::columnWidth(int column) const {
    if (column < 1 || column > ColumnCount()) {
        return std::nullopt;
    }
    return m_columns[column - 1].width;
}

std::optional<int> GridModel::rowHeight(int row) const {
    if (row < 1 || row > RowCount()) {
        return std::nullopt;
    }
    return m_rows[row - 1].height;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_toldRows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Cell& cell = shownCell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cell.text;
    case Qt::AccessibleDescriptionRole:
        // Red marks a top result; a screen reader says so in words.
        return cell.foreColour == Grid::Red ? QVariant(TopResultDescription) : QVariant();
    case Qt::TextAlignmentRole: {
        const auto flags =
            cell.alignment != NoAlignment ? alignmentOf(cell) : m_columns[index.column()].alignment;
        return QVariant::fromValue(toQtAlignment(flags.value_or(Grid::AlignLeft)));
    }
    case Qt::ForegroundRole:
        return cell.foreColour == Grid::Default ? QVariant() : QVariant(toColour(cell.foreColour));
    case Qt::FontRole:
        if (const auto shown = shownFont(cell)) {
            return *shown;
        }
        return cell.font != 0 ? QVariant(m_fonts[cell.font - 1]) : QVariant();
    case Qt::BackgroundRole:
        return m_marksShown && cell.mark != 0 ? QVariant(MarkBackground) : QVariant();
    case NumberRole:
        return cell.isNumber;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= ColumnCount()) {
            return {};
        }
        const ColumnLayout& column = m_columns[section];
        switch (role) {
        case Qt::DisplayRole:
            return column.header;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(toQtAlignment(column.alignment.value_or(Grid::AlignLeft)));
        case Qt::FontRole:
            return column.titleFont ? QVariant(*column.titleFont) : QVariant();
        default:
            return {};
        }
    }
    if (section < 0 || section >= m_toldRows) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return section + 1;
    case Qt::SizeHintRole: {
        const auto height = shownHeight(section);
        return height ? QVariant(QSize(-1, *height)) : QVariant();
    }
    default:
        return {};
    }
}

void GridModel::setTextRoom(int cellPadding, int titlePadding, const QFont& gridFont) {
    m_textRoom = TextRoom{cellPadding, titlePadding, gridFont};
    for (int column = 1; column <= ColumnCount(); ++column) {
        textsChanged(column);
    }
}

void GridModel::holdChanges() {
    m_holding = true;
}

void GridModel::releaseChanges() {
    if (m_clearPending) {
        tellRebuiltRows();
    }
    m_holding = false;
    tellAddedRows();
    if (m_heightsFrom <= m_heightsTo && m_heightsFrom < RowCount()) {
        emit headerDataChanged(Qt::Vertical, m_heightsFrom, std::min(m_heightsTo, RowCount() - 1));
    }
    m_heightsFrom = std::numeric_limits<int>::max();
    m_heightsTo = -1;
    const int last = std::min(m_changedTo, RowCount() - 1);
    int runStart = -1;
    quint64 runColumns = 0;
    for (int row = std::max(m_changedFrom, 0); row <= last + 1; ++row) {
        const quint64 columns = row <= last ? std::exchange(m_rows[row].changedColumns, 0) : 0;
        if (columns != 0) {
            runStart = runStart < 0 ? row : runStart;
            runColumns |= columns;
            continue;
        }
        if (runStart >= 0) {
            tellChangedColumns(runStart, row - 1, runColumns);
            runStart = -1;
            runColumns = 0;
        }
    }
    m_changedFrom = 0;
    m_changedTo = -1;
}

void GridModel::tellChangedColumns(int firstRow, int lastRow, quint64 columns) {
    constexpr int LastBit = std::numeric_limits<quint64>::digits - 1;
    while (columns != 0) {
        const int from = std::countr_zero(columns);
        const int width = std::countr_one(columns >> from);
        const int to = from + width - 1 == LastBit ? ColumnCount() - 1 : from + width - 1;
        emit dataChanged(index(firstRow, from), index(lastRow, to));
        columns = width + from > LastBit ? 0 : columns & ~(((quint64{1} << width) - 1) << from);
    }
}

void GridModel::fitCell(Cell& cell, int column) {
    cell.stretch = 0;
    const auto width = shownWidth(column);
    if (!m_textRoom || !width || !cell.isNumber) {
        return;
    }
    // Names and clubs end in an ellipsis when too long; a number cut short would show a wrong result.
    const QFont shown = scaledFont(cell.font != 0 ? m_fonts[cell.font - 1] : m_textRoom->gridFont);
    if (const auto narrower = m_fitting.fitted(shown, cell.text, *width - m_textRoom->cellPadding)) {
        // The fitting narrows the font it is given, and nothing else of it.
        cell.stretch = static_cast<quint8>(narrower->stretch());
    }
}

quint16 GridModel::fontNumber(const std::optional<QFont>& font) {
    if (!font) {
        return 0;
    }
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == *font) {
            return static_cast<quint16>(i + 1);
        }
    }
    if (m_fonts.size() >= std::numeric_limits<quint16>::max()) {
        keepUsedFontsOnly();
    }
    m_fonts.push_back(*font);
    m_shownFonts.clear();
    return static_cast<quint16>(m_fonts.size());
}

void GridModel::keepUsedFontsOnly() {
    std::vector<int> renumbered(m_fonts.size() + 1, 0);
    std::vector<QFont> kept;
    const auto keep = [&](Cell& cell) {
        if (cell.font == 0) {
            return;
        }
        if (renumbered[cell.font] == 0) {
            kept.push_back(m_fonts[cell.font - 1]);
            renumbered[cell.font] = static_cast<int>(kept.size());
        }
        cell.font = static_cast<quint16>(renumbered[cell.font]);
    };
    for (Row& row : m_rows) {
        std::for_each(row.cells.begin(), row.cells.end(), keep);
    }
    for (Before& before : m_before) {
        for (auto& [column, cell] : before.cells) {
            keep(cell);
        }
    }
    std::for_each(m_fillingBefore.cells.begin(), m_fillingBefore.cells.end(), keep);
    m_fonts = std::move(kept);
    m_shownFonts.clear();
}

std::optional<QFont> GridModel::fontOf(const Cell& cell) const {
    return cell.font != 0 ? std::optional<QFont>(m_fonts[cell.font - 1]) : std::nullopt;
}

std::optional<int> GridModel::alignmentOf(const Cell& cell) {
    return cell.alignment != NoAlignment ? std::optional<int>(cell.alignment) : std::nullopt;
}

std::optional<QFont> GridModel::shownFont(const Cell& cell) const {
    if (cell.stretch == 0 && (m_scale == 1.0 || cell.font == 0)) {
        return std::nullopt;
    }
    const int key = (int(cell.font) << 8) | cell.stretch;
    if (const auto found = m_shownFonts.constFind(key); found != m_shownFonts.cend()) {
        return *found;
    }
    QFont shown = cell.font != 0 ? m_fonts[cell.font - 1] : m_textRoom->gridFont;
    if (m_scale != 1.0) {
        shown.setPointSizeF(shown.pointSizeF() * m_scale);
    }
    if (cell.stretch != 0) {
        shown.setStretch(cell.stretch);
    }
    return *m_shownFonts.insert(key, shown);
}

void GridModel::fitTitle(ColumnLayout& layout, int column) {
    layout.titleFont.reset();
    const auto width = shownWidth(column);
    if (m_textRoom && width) {
        layout.titleFont = m_fitting.fitted(scaledFont(m_textRoom->gridFont), layout.header,
                                            *width - m_textRoom->titlePadding);
    }
}

std::optional<int> GridModel::shownWidth(int column) const {
    if (column >= 1 && column <= static_cast<int>(m_shownWidths.size())) {
        return m_shownWidths[column - 1];
    }
    return columnWidth(column);
}

void GridModel::setShownScale(double factor, const std::vector<int>& columnWidths) {
    if (factor == m_scale && columnWidths == m_shownWidths) {
        return;
    }
    if (factor != m_scale) {
        m_scaledFonts.clear();
        m_shownFonts.clear();
    }
    m_scale = factor;
    m_shownWidths = columnWidths;
    for (int column = 1; column <= ColumnCount(); ++column) {
        fitTitle(m_columns[column - 1], column);
        for (Row& row : m_rows) {
            fitCell(row.cells[column - 1], column);
        }
    }
    // What views still show while a cleared list is filled again is drawn at the scale too.
    for (Before& before : m_before) {
        for (auto& [column, cell] : before.cells) {
            fitCell(cell, column + 1);
        }
    }
    if (m_fillingRow >= 0) {
        for (int column = 1; column <= ColumnCount(); ++column) {
            fitCell(m_fillingBefore.cells[column - 1], column);
        }
    }
    if (ColumnCount() > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
    }
    allCellsChanged(Qt::FontRole);
}

int GridModel::textNeed(int column, double factor) const {
    return widestText(column, factor, true);
}

int GridModel::wholeWidth(int column, double factor) const {
    return widestText(column, factor, false);
}

int GridModel::widestText(int column, double factor, bool numbersOnly) const {
    if (!m_textRoom || column < 1 || column > ColumnCount()) {
        return 0;
    }
    if (m_clearPending) {
        // The rows are half filled: measured as they are, kept for nothing.
        return measureWidest(column, factor, numbersOnly);
    }
    // The list is measured after every refresh: a column whose texts are as they were needs
    // what it needed then.
    auto& kept = m_columns[column - 1].widest[numbersOnly ? 0 : 1];
    if (kept.pixels < 0 || kept.factor != factor) {
        kept.factor = factor;
        kept.pixels = measureWidest(column, factor, numbersOnly);
    }
    return kept.pixels;
}

void GridModel::textsChanged(int column) {
    m_columns[column - 1].widest = {};
}

QFont GridModel::scaledFont(const QFont& font) {
    if (m_scale == 1.0) {
        return font;
    }
    for (const auto& [unscaled, scaled] : m_scaledFonts) {
        if (unscaled == font) {
            return scaled;
        }
    }
    // A list has two or three fonts; more than a few are not kept.
    if (m_scaledFonts.size() >= 16) {
        m_scaledFonts.clear();
    }
    return m_scaledFonts.emplace_back(font, scaledBy(font, m_scale)).second;
}

namespace {

// The advances of one font: the kept ones, and the font's metrics made at the first text not kept
// (a refresh in place finds most texts, and every column's header, kept).
struct Advances {
    const QFont& font;
    QHash<QString, qreal>& kept;
    std::optional<QFontMetricsF> metrics;

    qreal of(const QString& text) {
        if (const auto found = kept.constFind(text); found != kept.cend()) {
            return *found;
        }
        // A column of names has as many texts as lanes; a few lists' worth are kept.
        constexpr qsizetype MostKept = 64 * 1024;
        if (kept.size() >= MostKept) {
            kept.clear();
        }
        if (!metrics) {
            metrics.emplace(font);
        }
        return *kept.insert(text, metrics->horizontalAdvance(text));
    }
};

} // namespace

int GridModel::measureWidest(int column, double factor, bool numbersOnly) const {
    const QFont titles = scaledBy(m_textRoom->gridFont, factor);
    qreal widest =
        Advances{titles, advancesIn(titles), {}}.of(m_columns[column - 1].header) + m_textRoom->titlePadding;
    // A list's numbers come in one or two fonts: look each up only once.
    std::optional<QFont> measuredFont;
    std::optional<QFont> scaled;
    std::optional<Advances> advances;
    for (int row = 0; row < RowCount(); ++row) {
        const Cell& cell = m_rows[row].cells[column - 1];
        if (numbersOnly && !cell.isNumber) {
            continue;
        }
        const QFont& font = cell.font != 0 ? m_fonts[cell.font - 1] : m_textRoom->gridFont;
        if (!measuredFont || *measuredFont != font) {
            measuredFont = font;
            advances.reset();
            scaled = scaledBy(font, factor);
            advances.emplace(Advances{*scaled, advancesIn(*scaled), {}});
        }
        widest = std::max(widest, advances->of(cell.text) + m_textRoom->cellPadding);
    }
    // Half a pixel to spare, as fitting keeps it.
    return static_cast<int>(std::ceil(widest + 0.5));
}

QHash<QString, qreal>& GridModel::advancesIn(const QFont& font) const {
    for (auto& [measured, advances] : m_advances) {
        if (measured == font) {
            return advances;
        }
    }
    // A list has two or three fonts, and a screen one scale: more are not kept.
    if (m_advances.size() >= 8) {
        m_advances.erase(m_advances.begin());
    }
    return m_advances.emplace_back(font, QHash<QString, qreal>()).second;
}

void GridModel::setChangeMark(int mark) {
    m_changeMark = mark;
    m_markableRows = RowCount();
}

void GridModel::clearChangeMark(int mark) {
    if (mark == 0) {
        return;
    }
    // The cells that lose the mark are told together, as held changes are: an update's marks are
    // a few columns down the list, each told as one change, not cell by cell.
    const bool held = std::exchange(m_holding, true);
    for (int row = 1; row <= RowCount(); ++row) {
        std::vector<Cell>& cells = m_rows[row - 1].cells;
        for (int column = 1; column <= ColumnCount(); ++column) {
            if (cells[column - 1].mark == mark) {
                cells[column - 1].mark = 0;
                // A mark that is not shown goes without drawing anything again.
                if (m_marksShown && row <= m_toldRows) {
                    cellChanged(row, column);
                }
            }
        }
    }
    if (!held) {
        releaseChanges();
    }
}

void GridModel::setMarksShown(bool shown) {
    if (shown == m_marksShown) {
        return;
    }
    m_marksShown = shown;
    allCellsChanged(Qt::BackgroundRole);
}

int GridModel::changeMark(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell == nullptr ? 0 : cell->mark;
}

void GridModel::allCellsChanged(int role) {
    if (m_toldRows > 0 && ColumnCount() > 0) {
        emit dataChanged(index(0, 0), index(m_toldRows - 1, ColumnCount() - 1), {role});
    }
}

Qt::Alignment GridModel::toQtAlignment(int flags) {
    const int horizontal = flags & 0x3;
    const Qt::Alignment across = horizontal == Grid::AlignCentre  ? Qt::AlignHCenter
                                 : horizontal == Grid::AlignRight ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
    return across | Qt::AlignVCenter;
}

QColor GridModel::toColour(int rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QString GridModel::numberText(double value) const {
    return m_numberTexts.text(value);
}

const GridModel::Cell* GridModel::cellAt(int row, int column) const {
    if (row < 1 || row > RowCount() || column < 1 || column > ColumnCount()) {
        return nullptr;
    }
    return &m_rows[row - 1].cells[column - 1];
}

GridModel::Cell* GridModel::cellAt(int row, int column) {
    return const_cast<Cell*>(std::as_const(*this).cellAt(row, column));
}

QString GridModel::textOf(const Grid::Value& value) const {
    if (const auto* text = std::get_if<QString>(&value)) {
        return *text;
    }
    return numberText(std::get<double>(value));
}

void GridModel::cellChanged(int row, int column) {
    if (!m_holding) {
        const QModelIndex at = index(row - 1, column - 1);
        emit dataChanged(at, at);
        return;
    }
    constexpr int LastBit = std::numeric_limits<quint64>::digits - 1;
    m_rows[row - 1].changedColumns |= quint64{1} << std::min(column - 1, LastBit);
    if (m_changedFrom > m_changedTo) {
        m_changedFrom = m_changedTo = row - 1;
    } else {
        m_changedFrom = std::min(m_changedFrom, row - 1);
        m_changedTo = std::max(m_changedTo, row - 1);
    }
}
