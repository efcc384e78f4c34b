#include "platform/grid_view.h"

#include "platform/grid_model.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Cells drawn by the style as any table's, except that a number is laid out without text
// shaping: digits and separators have no ligatures or kerning to shape, and the list is mostly
// numbers, so a repaint costs a fraction of what it would.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(GridModel::NumberRole).toBool()) {
            option->font.setStyleStrategy(QFont::PreferNoShaping);
        }
    }
};

} // namespace

GridView::GridView(QWidget* parent)
    : QTableView(parent)
    , m_model(nullptr) {
    m_model = new GridModel(this);
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setFont(QFont(GridModel::DesignFace.toString(), GridModel::DesignPointSize));

    // A display for spectators: nothing to select, edit or click.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);

    QHeaderView* titles = horizontalHeader();
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setStretchLastSection(false);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setMinimumSectionSize(1);
    titles->setFixedHeight(HeaderHeight);

    // What of a column's width a cell's text cannot use: the style's margins and the grid line.
    const int cellPadding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    const int titlePadding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
    m_model->setTextRoom(cellPadding, titlePadding, font());
}

void GridView::setRedraw(bool redraw) {
    m_drawing = redraw;
    if (!redraw) {
        m_model->holdChanges();
        return;
    }
    // The changed cells are told now, run of rows by run of rows, and only they are drawn again;
    // a grid whose rows or columns changed is drawn whole once updates are enabled again.
    m_model->releaseChanges();
    for (const auto& [row, pixels] : m_heldHeights) {
        verticalHeader()->resizeSection(row - 1, pixels);
    }
    m_heldHeights.clear();
    if (m_rowsRebuilt) {
        m_rowsRebuilt = false;
        scrollToTop();
    }
    if (m_stopped) {
        m_stopped = false;
        setUpdatesEnabled(true);
    }
}

void GridView::stopDrawing() {
    // Between the two calls of a refresh nothing else runs unless rows or columns change (a
    // layout yields to the event loop), so the cells themselves need no stop.
    if (!m_drawing && !m_stopped) {
        m_stopped = true;
        setUpdatesEnabled(false);
    }
}

void GridView::Clear(bool columnsToo) {
    m_heldHeights.clear();
    if (!columnsToo && !m_drawing) {
        // The rows filled in again are drawn where they differ, the list from its top.
        m_rowsRebuilt = true;
        m_model->Clear(false);
        return;
    }
    stopDrawing();
    m_model->Clear(columnsToo);
}

void GridView::AddColumn(const Column& column) {
    stopDrawing();
    m_model->AddColumn(column);
    if (column.width) {
        horizontalHeader()->resizeSection(m_model->ColumnCount() - 1, *column.width);
    }
}

void GridView::AddRow() {
    if (m_model->RowCount() >= verticalHeader()->count()) {
        // A row the view has never had.
        stopDrawing();
    }
    m_model->AddRow();
}

void GridView::setRowHeight(int row, int pixels) {
    if (row < 1 || row > m_model->RowCount()) {
        return;
    }
    if (row <= verticalHeader()->count() && verticalHeader()->sectionSize(row - 1) == pixels) {
        // A row of a list filled in again, as high as the one the view shows there.
        m_model->setRowHeight(row, pixels);
        return;
    }
    stopDrawing();
    m_model->setRowHeight(row, pixels);
    if (row > verticalHeader()->count()) {
        // A row added while drawing is off: its section comes when the model tells of it.
        m_heldHeights.emplace_back(row, pixels);
        return;
    }
    verticalHeader()->resizeSection(row - 1, pixels);
}

void GridView::SetCell(int row, int column, const Value& value) {
    m_model->SetCell(row, column, value);
}

void GridView::SetCell(int row, int column, const Value& value, int alignment, int /*icon*/,
                       int /*backColour*/, int foreColour, const QFont& font) {
    // The grid shows no icons, and the program never gives a back colour of its own.
    m_model->SetCell(row, column, value, alignment, foreColour, font);
}

QString GridView::CellText(int row, int column) const {
    return m_model->CellText(row, column);
}

int GridView::RowCount() const {
    return m_model->RowCount();
}

int GridView::ColumnCount() const {
    return m_model->ColumnCount();
}

QString GridView::ColumnTitle(int column) const {
    return m_model->columnTitle(column);
}

int GridView::CellForeColour(int row, int column) const {
    return m_model->cellForeColour(row, column);
}

void GridView::setScrollToRow(int row) {
    m_scrollToRow = row;
}

void GridView::RefreshView() {
    if (m_scrollToRow >= 1 && m_scrollToRow <= m_model->RowCount() && m_model->ColumnCount() > 0) {
        // The least scrolling: a row below the view becomes the last one shown, one above the first.
        scrollTo(m_model->index(m_scrollToRow - 1, 0), QAbstractItemView::EnsureVisible);
    }
    viewport()->update();
}

void GridView::setPlacement(int topTwips, int leftTwips, int heightTwips, int widthTwips) {
    setGeometry(twips::toPixels(leftTwips), twips::toPixels(topTwips), twips::toPixels(widthTwips),
                twips::toPixels(heightTwips));
}
