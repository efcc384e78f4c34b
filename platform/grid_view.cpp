#include "platform/grid_view.h"

#include "platform/grid_model.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QStyle>

GridView::GridView(QWidget* parent)
    : QTableView(parent)
    , m_model(nullptr) {
    m_model = new GridModel(this);
    setModel(m_model);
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
    // Enabling updates again repaints the whole grid once.
    setUpdatesEnabled(redraw);
}

void GridView::Clear(bool columnsToo) {
    m_model->Clear(columnsToo);
}

void GridView::AddColumn(const Column& column) {
    m_model->AddColumn(column);
    if (column.width) {
        horizontalHeader()->resizeSection(m_model->ColumnCount() - 1, *column.width);
    }
}

void GridView::AddRow() {
    m_model->AddRow();
}

void GridView::setRowHeight(int row, int pixels) {
    if (row < 1 || row > m_model->RowCount()) {
        return;
    }
    m_model->setRowHeight(row, pixels);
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
