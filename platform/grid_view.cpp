// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_view.h"

#include "platform/cell_delegate.h"
#include "platform/grid_model.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <cmath>
#include <vector>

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
    // The grid paints every pixel of its viewport itself (see paintEvent): the background under
    // the cells is filled cell by cell, just before each cell's text is drawn on it.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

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
        verticalHeader()->resizeSection(row - 1, shownRowHeight(pixels));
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
    if (columnsToo) {
        // The widths were the old columns'; the next layout's come from the next fitting.
        m_shownWidths.clear();
    }
}

void GridView::AddColumn(const Column& column) {
    stopDrawing();
    m_model->AddColumn(column);
    const int added = m_model->ColumnCount();
    if (added <= static_cast<int>(m_shownWidths.size())) {
        horizontalHeader()->resizeSection(added - 1, m_shownWidths[added - 1]);
    } else if (column.width) {
        horizontalHeader()->resizeSection(added - 1, *column.width);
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
    if (row <= verticalHeader()->count() &&
        verticalHeader()->sectionSize(row - 1) == shownRowHeight(pixels)) {
        // A row of a list filled in again, as high as the one the view shows there (at the scale
        // it is drawn at).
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
    verticalHeader()->resizeSection(row - 1, shownRowHeight(pixels));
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
    // What the scroll brings into view is drawn by it; the rest shows what it shows already.
}

void GridView::setPlacement(int topTwips, int leftTwips, int heightTwips, int widthTwips) {
    setGeometry(twips::toPixels(leftTwips), twips::toPixels(topTwips), twips::toPixels(widthTwips),
                twips::toPixels(heightTwips));
}

void GridView::setChangeMark(int mark) {
    m_model->setChangeMark(mark);
}

void GridView::clearChangeMark(int mark) {
    m_model->clearChangeMark(mark);
}

void GridView::showAtScale(double factor, int headerHeight, const std::vector<int>& columnWidths) {
    if (factor == m_scale && columnWidths == m_shownWidths && headerHeight == m_headerHeight) {
        return;
    }
    m_scale = factor;
    m_shownWidths = columnWidths;
    m_headerHeight = headerHeight;
    QFont titles(GridModel::DesignFace.toString());
    titles.setPointSizeF(GridModel::DesignPointSize * factor);
    setFont(titles);
    horizontalHeader()->setFixedHeight(headerHeight);
    for (int column = 1; column <= m_model->ColumnCount(); ++column) {
        const auto width = column <= static_cast<int>(columnWidths.size())
                               ? std::optional<int>(columnWidths[column - 1])
                               : m_model->columnWidth(column);
        if (width) {
            horizontalHeader()->resizeSection(column - 1, *width);
        }
    }
    for (int row = 1; row <= verticalHeader()->count(); ++row) {
        if (const auto height = m_model->rowHeight(row)) {
            verticalHeader()->resizeSection(row - 1, shownRowHeight(*height));
        }
    }
    m_model->setShownScale(factor, columnWidths);
}

int GridView::shownRowHeight(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * m_scale));
}

namespace {

// Clipped to a rectangle where the part is one: the painter's fast paths.
void clipTo(QPainter& painter, const QRegion& part) {
    if (part.rectCount() == 1) {
        painter.setClipRect(part.boundingRect());
    } else {
        painter.setClipRegion(part);
    }
}

} // namespace

bool GridView::drawsCellsItself() const {
    // The grid has no spans, hidden or moved rows and columns, alternating colours or selection;
    // where any of it came, the table view draws as it does. So it does with a style that may
    // draw a cell under the mouse or in focus otherwise (the cell under the mouse is the view's
    // to know): the common style and Fusion draw every cell alike.
    const QString styleName = style()->name();
    if (styleName.compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 &&
        styleName.compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    return m_drawsItself && !hasFocus() && showGrid() && gridStyle() == Qt::SolidLine &&
           !alternatingRowColors() && isLeftToRight() && selectionMode() == QAbstractItemView::NoSelection &&
           !rows->sectionsHidden() && !columns->sectionsHidden() && !rows->sectionsMoved() &&
           !columns->sectionsMoved();
}

void GridView::paintEvent(QPaintEvent* event) {
    QWidget* area = viewport();
    const QBrush background = area->palette().brush(area->backgroundRole());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor lines = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    if (!drawsCellsItself() || background.style() != Qt::SolidPattern || !background.isOpaque() ||
        lines.alpha() != 255) {
        // The table view draws on the background that the viewport would have filled first.
        {
            QPainter painter(area);
            for (const QRect& rect : event->region()) {
                painter.fillRect(rect, background);
            }
        }
        QTableView::paintEvent(event);
        return;
    }

    // As the table view draws: every cell less its right and bottom pixel, which are the grid
    // lines', cell by cell from the top row down. The background is filled where a cell is
    // about to be drawn, so that the text is blended on pixels still in the cache, and the
    // lines are filled rectangles (a line drawn with a pen goes pixel by pixel).
    QPainter painter(area);
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    const int rowCount = rows->count();
    const int columnCount = columns->count();
    // The grid's last pixels: the right and bottom lines of its last column and row.
    const int right = rowCount > 0 && columnCount > 0 ? columns->length() - columns->offset() - 1 : -1;
    const int bottom = rowCount > 0 && columnCount > 0 ? rows->length() - rows->offset() - 1 : -1;
    if (option.state & QStyle::State_Enabled) {
        option.palette.setCurrentColorGroup(QPalette::Normal);
    }
    const int firstRow = std::max(rows->visualIndexAt(0), 0);
    int lastRow = rows->visualIndexAt(area->height());
    if (lastRow < 0) {
        lastRow = rowCount - 1;
    }
    const int firstColumn = std::max(columns->visualIndexAt(0), 0);
    int lastColumn = columns->visualIndexAt(area->width());
    if (lastColumn < 0) {
        lastColumn = columnCount - 1;
    }
    const int shownColumns = std::max(lastColumn - firstColumn + 1, 0);
    // A cell in two rectangles of the region is drawn once.
    std::vector<bool> drawn(static_cast<std::size_t>(std::max(lastRow - firstRow + 1, 0) * shownColumns));

    const QRegion& region = event->region();
    // A region of many parts (changed cells) is drawn cell by cell, each clipped to its own part:
    // a painter clipped to a rectangle blends and fills a row at a time, one clipped to many
    // rectangles span by span.
    const bool inParts = region.rectCount() > 1;
    for (const QRect& rect : region) {
        // Beyond the last column and below the last row: the background alone.
        if (rect.right() > right) {
            painter.fillRect(QRect(QPoint(std::max(rect.left(), right + 1), rect.top()), rect.bottomRight()),
                             background);
        }
        if (rect.bottom() > bottom) {
            painter.fillRect(QRect(QPoint(rect.left(), std::max(rect.top(), bottom + 1)),
                                   QPoint(std::min(rect.right(), right), rect.bottom())),
                             background);
        }
    }
    for (const QRect& rect : region) {
        const QRect dirty(rect.topLeft(),
                          QPoint(std::min(rect.right(), right), std::min(rect.bottom(), bottom)));
        if (!dirty.isValid()) {
            continue;
        }
        int left = columns->visualIndexAt(dirty.left());
        int last = columns->visualIndexAt(dirty.right());
        left = left < 0 ? 0 : left;
        last = last < 0 ? columnCount - 1 : last;
        const int top = rows->visualIndexAt(dirty.top());
        int lowest = rows->visualIndexAt(dirty.bottom());
        lowest = lowest < 0 ? rowCount - 1 : lowest;
        if (top < 0 || top > lowest) {
            continue;
        }
        for (int row = top; row <= lowest; ++row) {
            const int rowY = rowViewportPosition(row);
            const int rowHigh = rowHeight(row) - 1;
            for (int column = left; column <= last; ++column) {
                const int bit = (row - firstRow) * shownColumns + column - firstColumn;
                if (bit < 0 || bit >= static_cast<int>(drawn.size()) ||
                    drawn[static_cast<std::size_t>(bit)]) {
                    continue;
                }
                drawn[static_cast<std::size_t>(bit)] = true;
                const QModelIndex index = m_model->index(row, column);
                option.rect = QRect(columnViewportPosition(column), rowY, columnWidth(column) - 1, rowHigh);
                // The cell with its grid lines, right of it and below it.
                const QRect whole = option.rect.adjusted(0, 0, 1, 1);
                QRegion part;
                if (inParts) {
                    part = region.intersected(whole);
                    clipTo(painter, part);
                }
                painter.fillRect(option.rect, background);
                painter.fillRect(QRect(whole.right(), rowY, 1, whole.height()), lines);
                painter.fillRect(QRect(option.rect.left(), whole.bottom(), option.rect.width(), 1), lines);
                if (inParts && !option.rect.contains(part.boundingRect())) {
                    // The delegate is given the part of the cell itself, without the lines.
                    clipTo(painter, part.intersected(option.rect));
                }
                itemDelegateForIndex(index)->paint(&painter, option, index);
            }
        }
    }
}
