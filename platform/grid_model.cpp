#include "platform/grid_model.h"

#include <QFontMetrics>
#include <QSize>

#include <algorithm>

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

// Narrower than this a text is no longer easy to read from the stands; it is cut instead.
constexpr int NarrowestStretch = 66;
} // namespace

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_locale(QLocale::system()) {
    substituteDesignFace();
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

void GridModel::Clear(bool columnsToo) {
    if (columnsToo) {
        beginResetModel();
        m_rows.clear();
        m_columns.clear();
        endResetModel();
        return;
    }
    if (m_rows.empty()) {
        return;
    }
    beginRemoveRows({}, 0, RowCount() - 1);
    m_rows.clear();
    endRemoveRows();
}

void GridModel::AddColumn(const Grid::Column& column) {
    const int at = ColumnCount();
    beginInsertColumns({}, at, at);
    ColumnSpec added{column.header.value_or(QString()), column.alignment, column.width, std::nullopt};
    if (m_textRoom && added.width) {
        added.titleFont = fitted(m_textRoom->gridFont, added.header, *added.width - m_textRoom->titlePadding);
    }
    m_columns.push_back(added);
    for (Row& row : m_rows) {
        row.cells.emplace_back();
    }
    endInsertColumns();
}

void GridModel::AddRow() {
    const int at = RowCount();
    beginInsertRows({}, at, at);
    m_rows.push_back({std::vector<Cell>(m_columns.size()), std::nullopt});
    endInsertRows();
}

void GridModel::setRowHeight(int row, int pixels) {
    if (row < 1 || row > RowCount()) {
        return;
    }
    m_rows[row - 1].height = pixels;
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

void GridModel::SetCell(int row, int column, const Grid::Value& value) {
    Cell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return;
    }
    // Left-out arguments leave the cell's look as it was.
    cell->value = value;
    fitCell(*cell, column);
    cellChanged(row, column);
}

void GridModel::SetCell(int row, int column, const Grid::Value& value, int alignment, int foreColour,
                        const QFont& font) {
    Cell* cell = cellAt(row, column);
    if (cell == nullptr) {
        return;
    }
    cell->value = value;
    cell->alignment = alignment;
    cell->foreColour = foreColour;
    cell->font = font;
    fitCell(*cell, column);
    cellChanged(row, column);
}

QString GridModel::CellText(int row, int column) const {
    const Cell* cell = cellAt(row, column);
    return cell == nullptr ? QString() : textOf(*cell);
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
    return parent.isValid() ? 0 : RowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Cell& cell = *cellAt(index.row() + 1, index.column() + 1);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return textOf(cell);
    case Qt::TextAlignmentRole: {
        const auto flags = cell.alignment ? cell.alignment : m_columns[index.column()].alignment;
        return QVariant::fromValue(toQtAlignment(flags.value_or(Grid::AlignLeft)));
    }
    case Qt::ForegroundRole:
        return cell.foreColour == Grid::Default ? QVariant() : QVariant(toColour(cell.foreColour));
    case Qt::FontRole:
        if (cell.fittedFont) {
            return *cell.fittedFont;
        }
        return cell.font ? QVariant(*cell.font) : QVariant();
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= ColumnCount()) {
            return {};
        }
        const ColumnSpec& column = m_columns[section];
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
    if (section < 0 || section >= RowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return section + 1;
    case Qt::SizeHintRole: {
        const auto height = m_rows[section].height;
        return height ? QVariant(QSize(-1, *height)) : QVariant();
    }
    default:
        return {};
    }
}

void GridModel::setTextRoom(int cellPadding, int titlePadding, const QFont& gridFont) {
    m_textRoom = TextRoom{cellPadding, titlePadding, gridFont};
}

void GridModel::fitCell(Cell& cell, int column) const {
    cell.fittedFont.reset();
    const auto width = m_columns[column - 1].width;
    if (!m_textRoom || !width || !std::holds_alternative<double>(cell.value)) {
        return;
    }
    // Names and clubs end in an ellipsis when too long; a number cut short would show a wrong result.
    cell.fittedFont =
        fitted(cell.font.value_or(m_textRoom->gridFont), textOf(cell), *width - m_textRoom->cellPadding);
}

std::optional<QFont> GridModel::fitted(const QFont& font, const QString& text, int room) {
    // Half a pixel to spare: the view lays the text out in fractions of a pixel.
    const qreal target = room - 0.5;
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= target || needed <= 0.0) {
        return std::nullopt;
    }
    QFont narrower = font;
    for (int stretch = std::max(NarrowestStretch, static_cast<int>(100.0 * target / needed));
         stretch >= NarrowestStretch; --stretch) {
        narrower.setStretch(stretch);
        if (QFontMetricsF(narrower).horizontalAdvance(text) <= target) {
            break;
        }
    }
    return narrower;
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
    // Fifteen significant digits show every result as written and hide binary noise (0.1 + 0.2).
    return m_locale.toString(value, 'g', 15);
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

QString GridModel::textOf(const Cell& cell) const {
    if (const auto* text = std::get_if<QString>(&cell.value)) {
        return *text;
    }
    return numberText(std::get<double>(cell.value));
}

void GridModel::cellChanged(int row, int column) {
    const QModelIndex at = index(row - 1, column - 1);
    emit dataChanged(at, at);
}
