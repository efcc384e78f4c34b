// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_view.h"

#include "platform/cell_delegate.h"
#include "platform/grid_model.h"
#include "platform/twips.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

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

// Every widget of the window that is drawn over the grid's viewport: what the grid drew there
// last is not there to be kept any more.
class GridView::OtherPaints final : public QObject {
public:
    explicit OtherPaints(GridView* grid)
        : QObject(grid)
        , m_grid(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_grid->m_drawn.valid && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            QWidget* area = m_grid->viewport();
            if (widget != area && widget->window() == area->window()) {
                const QRegion there = static_cast<QPaintEvent*>(event)->region().translated(
                    widget->mapTo(widget->window(), QPoint()) - area->mapTo(area->window(), QPoint()));
                if (there.intersects(area->rect())) {
                    m_grid->forgetDrawn();
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    GridView* m_grid;
};

void GridView::scrollContentsBy(int dx, int dy) {
    const int top = verticalHeader()->offset();
    const int left = horizontalHeader()->offset();
    QTableView::scrollContentsBy(dx, dy);
    if (horizontalHeader()->offset() != left) {
        forgetDrawn();
        return;
    }
    // The rows still shown are moved on the backing store (or the viewport is left as it was,
    // to be drawn again whole): what was drawn where they land is not known any more, and the
    // rest is as it was drawn.
    const int moved = top - verticalHeader()->offset();
    if (moved != 0 && m_drawn.valid) {
        const QRect area = viewport()->rect();
        const QRect landed = area.translated(0, moved) & area;
        for (auto cell = m_drawn.cells.begin(); cell != m_drawn.cells.end();) {
            if (cell->rect.adjusted(0, 0, 1, 1).intersects(landed)) {
                cell = m_drawn.cells.erase(cell);
            } else {
                ++cell;
            }
        }
        m_drawn.beyondKnown = false;
    }
}

bool GridView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
        forgetDrawn();
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

void GridView::changeEvent(QEvent* event) {
    forgetDrawn();
    QTableView::changeEvent(event);
}

void GridView::verticalScrollbarValueChanged(int value) {
    if (!drawsCellsItself()) {
        QTableView::verticalScrollbarValueChanged(value);
        return;
    }
    // As the table view does, less asking the window system where the pointer is at every scroll
    // (to tell of the cell it is over): the grid draws no cell under the pointer otherwise, and
    // a spectator's display takes no clicks.
    if (verticalScrollBar()->maximum() == value && m_model->canFetchMore(rootIndex())) {
        m_model->fetchMore(rootIndex());
    }
}

namespace {

// The window's backing store where the painter draws on it in whole device pixels, as an
// image that keeps its pixels from one drawing to the next (one without an alpha channel is
// not cleared before it is drawn on); null otherwise (drawn into an image, a picture, or a
// backing store of another kind).
const QImage* backingImage(QPainter& painter, const QWidget& widget) {
    // The window systems whose backing store is one image drawn over in place: X11 (cleared
    // before it is drawn on where the window has an alpha channel), and the offscreen one of
    // the tests (cleared where its image has one).
    static const QString platform = QGuiApplication::platformName();
    const bool onX11 = platform == QLatin1String("xcb");
    if (!onX11 && platform != QLatin1String("offscreen")) {
        return nullptr;
    }
    const QWindow* window = widget.window()->windowHandle();
    if (window == nullptr || (onX11 && window->format().hasAlpha())) {
        return nullptr;
    }
    QBackingStore* store = widget.backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device == nullptr || engine == nullptr || engine->type() != QPaintEngine::Raster ||
        engine->paintDevice() != device || device->devType() != QInternal::Image) {
        return nullptr;
    }
    const auto* image = static_cast<const QImage*>(device);
    const QTransform placed = painter.deviceTransform();
    if ((!onX11 && image->hasAlphaChannel()) || image->depth() != 32 || image->devicePixelRatio() != 1.0 ||
        placed.type() > QTransform::TxTranslate || placed.dx() != std::round(placed.dx()) ||
        placed.dy() != std::round(placed.dy())) {
        return nullptr;
    }
    return image;
}

QRgb pixelAt(const QImage& image, const QPoint& at) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(at.y()))[at.x()];
}

quint64 placeKey(const QRect& rect) {
    return (quint64(quint32(rect.x())) << 32) | quint32(rect.y());
}

} // namespace

bool GridView::stillDrawn(const QImage& store) const {
    const QRect inside(QPoint(0, 0), store.size());
    for (const DrawnCell& cell : m_drawn.cells) {
        const QPoint line = cell.rect.bottomRight() + QPoint(1, 1) + m_drawn.offset;
        const QPoint corner = cell.rect.topLeft() + m_drawn.offset;
        if ((cell.lineKept && (!inside.contains(line) || pixelAt(store, line) != cell.line)) ||
            (cell.cornerKept && (!inside.contains(corner) || pixelAt(store, corner) != cell.corner))) {
            return false;
        }
    }
    return true;
}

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
        forgetDrawn();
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
    const QRegion& region = event->region();
    // On the window's backing store what the grid drew stays there until it is drawn again: a
    // page drawn over the page before needs only the pixels where the two differ. A cell as it
    // was is left as it is; one with another text on the same backdrop has the background
    // filled again only where either text's glyphs may fall. What was noted of a cell is used
    // only while nothing else has drawn over the viewport or moved it there, and while the
    // pixels noted of the cells are still there.
    const QImage* store = backingImage(painter, *area);
    auto* cells = dynamic_cast<CellDelegate*>(itemDelegate());
    const QPoint storeOffset = store != nullptr ? QPoint(qRound(painter.deviceTransform().dx()),
                                                         qRound(painter.deviceTransform().dy()))
                                                : QPoint();
    if (store != nullptr) {
        const bool sameStore = m_drawn.valid && m_drawn.store == store &&
                               m_drawn.bits == store->constBits() && m_drawn.storeSize == store->size() &&
                               m_drawn.stride == store->bytesPerLine() && m_drawn.offset == storeOffset &&
                               m_drawn.viewport == area->size() &&
                               m_drawn.background == background.color().rgba() &&
                               m_drawn.lines == lines.rgba() && stillDrawn(*store);
        if (!sameStore) {
            m_drawn = Drawn();
            m_drawn.store = store;
            m_drawn.bits = store->constBits();
            m_drawn.storeSize = store->size();
            m_drawn.stride = store->bytesPerLine();
            m_drawn.offset = storeOffset;
            m_drawn.viewport = area->size();
            m_drawn.background = background.color().rgba();
            m_drawn.lines = lines.rgba();
            m_drawn.valid = cells != nullptr;
        }
    }
    const bool noting = store != nullptr && m_drawn.valid;
    const qsizetype viewportPixels = qsizetype(area->width()) * area->height();
    m_pictureRoom = m_pictureRoomSet >= 0                     ? m_pictureRoomSet
                    : viewportPixels >= LeastPicturedViewport ? viewportPixels * 4 / PictureRoomPart
                                                              : 0;
    // Where the grid may write the backing store's pixels itself: within the one rectangle the
    // painter is clipped to by the window (the part of it this paint draws), painted in the
    // painter's plain state.
    m_writable = nullptr;
    m_writableRect = QRect();
    if (noting && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        painter.opacity() == 1.0) {
        const QRegion window = painter.paintEngine()->systemClip();
        if (window.rectCount() == 1) {
            // The pixels the painter draws on: written as it writes them.
            m_writable = const_cast<uchar*>(store->constBits());
            m_writableRect = window.boundingRect() & QRect(QPoint(0, 0), store->size());
        }
    }
    // The cells known where the region is drawn now: known only as drawn again.
    QHash<quint64, DrawnCell> before;
    if (noting) {
        for (auto cell = m_drawn.cells.begin(); cell != m_drawn.cells.end();) {
            if (region.intersects(cell->rect.adjusted(0, 0, 1, 1))) {
                before.insert(cell.key(), std::move(*cell));
                cell = m_drawn.cells.erase(cell);
            } else {
                ++cell;
            }
        }
    }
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

    // A region of many parts (changed cells) is drawn cell by cell, each clipped to its own part:
    // a painter clipped to a rectangle blends and fills a row at a time, one clipped to many
    // rectangles span by span.
    const bool inParts = region.rectCount() > 1;
    const bool sameGrid = noting && m_drawn.beyondKnown && m_drawn.right == right && m_drawn.bottom == bottom;
    for (const QRect& rect : region) {
        // Beyond the last column and below the last row: the background alone (there already
        // where the grid ends where it ended).
        if (sameGrid) {
            break;
        }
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
                if (noting) {
                    if (!inParts && rect.contains(whole)) {
                        drawNoted(painter, option, index, *cells, background, lines, *store, before);
                        continue;
                    }
                    // Drawn in part: not known.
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
    if (noting && region.rectCount() == 1 && region.boundingRect().contains(area->rect())) {
        // All of the viewport beyond the grid was drawn.
        m_drawn.right = right;
        m_drawn.bottom = bottom;
        m_drawn.beyondKnown = true;
    } else if (noting && !sameGrid) {
        m_drawn.beyondKnown = false;
    }
    if (noting && m_otherPaints == nullptr) {
        m_otherPaints = new OtherPaints(this);
        QCoreApplication::instance()->installEventFilter(m_otherPaints);
    }
}

void GridView::drawNoted(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                         const CellDelegate& cells, const QBrush& background, const QColor& lines,
                         const QImage& store, const QHash<quint64, DrawnCell>& known) {
    DrawnCell now;
    now.rect = option.rect;
    CellDelegate::Look look;
    now.known = itemDelegateForIndex(index) == &cells && cells.lookOf(painter, option, index, &look);
    const quint64 place = placeKey(option.rect);
    const auto before = known.constFind(place);
    if (now.known) {
        now.backdrop = look.backdrop;
        now.glyphs = look.glyphs;
        now.colour = look.glyphs != nullptr ? look.colour.rgba() : 0;
        now.ink = look.ink;
    }
    // The new glyphs on their background written straight into the backing store's pixels,
    // where nothing but the grid's own drawing may be there (the painter clips to no more than
    // the part of the window this paint draws): the fill under them and their blending in one
    // write, the raster engine's blending of each glyph's coverage left out.
    std::shared_ptr<const CellDelegate::Picture> picture;
    QRect pictured;
    const auto findPicture = [&] {
        const QRect device = option.rect.adjusted(0, 0, 1, 1).translated(m_drawn.offset);
        if (now.known && m_writable != nullptr && !painter.hasClipping() && m_writableRect.contains(device)) {
            picture = cells.pictureOf(look, background, store.format(), m_pictureRoom);
        }
        if (picture != nullptr) {
            pictured = CellDelegate::pictureRect(look, *picture);
        }
    };
    const qsizetype bytesPerLine = store.bytesPerLine();
    if (now.known && before != known.cend() && before->rect == option.rect &&
        before->backdrop == now.backdrop) {
        // The same rectangle, lines and backdrop: the cell as it is, or its background again
        // where the old or the new glyphs may fall, and the new glyphs.
        if (before->glyphs != now.glyphs || before->colour != now.colour) {
            findPicture();
            if (picture != nullptr && before->picture != nullptr) {
                // Both pictures known: the background again where the old glyphs changed it,
                // then the new glyphs; every other pixel of the cell is the background's already.
                CellDelegate::erasePicture(m_writable, bytesPerLine, m_drawn.offset, before->pictured,
                                           *static_cast<const CellDelegate::Picture*>(before->picture.get()));
                cells.writePicture(m_writable, bytesPerLine, m_drawn.offset, QRect(), pictured, *picture);
            } else if (picture != nullptr) {
                const QRect part = (before->ink | now.ink) & option.rect;
                cells.writePicture(m_writable, bytesPerLine, m_drawn.offset, part, pictured, *picture);
            } else {
                const QRect part = (before->ink | now.ink) & option.rect;
                if (!part.isEmpty()) {
                    painter.fillRect(part, background);
                }
                CellDelegate::drawLook(&painter, option, look, part);
            }
            now.picture = picture;
            now.pictured = pictured;
        } else {
            now.picture = before->picture;
            now.pictured = before->pictured;
        }
    } else {
        findPicture();
        const QRect whole = option.rect.adjusted(0, 0, 1, 1);
        if (picture != nullptr) {
            cells.writePicture(m_writable, bytesPerLine, m_drawn.offset, option.rect, pictured, *picture);
        } else {
            painter.fillRect(option.rect, background);
        }
        painter.fillRect(QRect(whole.right(), whole.top(), 1, whole.height()), lines);
        painter.fillRect(QRect(option.rect.left(), whole.bottom(), option.rect.width(), 1), lines);
        if (picture == nullptr) {
            if (now.known) {
                CellDelegate::drawLook(&painter, option, look, option.rect);
            } else {
                itemDelegateForIndex(index)->paint(&painter, option, index);
            }
        }
        now.picture = picture;
        now.pictured = pictured;
    }
    if (!now.known) {
        return;
    }
    // Two of its pixels as drawn, where they are in the viewport (a row or column may reach
    // past it): the line corner right of it and below it, and its top left pixel where no glyph
    // may fall.
    const QRect area = viewport()->rect();
    const QPoint line = option.rect.bottomRight() + QPoint(1, 1);
    now.lineKept = area.contains(line);
    now.line = now.lineKept ? pixelAt(store, line + m_drawn.offset) : 0;
    now.cornerKept = area.contains(option.rect.topLeft()) && !now.ink.contains(option.rect.topLeft());
    now.corner = now.cornerKept ? pixelAt(store, option.rect.topLeft() + m_drawn.offset) : 0;
    m_drawn.cells.insert(place, std::move(now));
}
