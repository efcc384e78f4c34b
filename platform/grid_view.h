// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/grid.h"

#include <QHash>
#include <QTableView>

#include <memory>
#include <utility>
#include <vector>

class CellDelegate;
class GridModel;
class QStyleOptionViewItem;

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
    void setDrawingCellsItself(bool on) {
        m_drawsItself = on;
        forgetDrawn();
    }

    // The bytes the delegate's pictures of texts on their background may take (to try the
    // grid with little room or none); less than 0, a quarter of the bytes of the viewport's own
    // pixels where it has a million or more, none where it has fewer.
    void setPictureRoom(qsizetype bytes) { m_pictureRoomSet = bytes; }

    [[nodiscard]] bool gridOptionA() const { return m_gridOptionA; }
    [[nodiscard]] bool gridOptionB() const { return m_gridOptionB; }
    [[nodiscard]] int gridOptionC() const { return m_gridOptionC; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void verticalScrollbarValueChanged(int value) override;

private:
    class OtherPaints;
    // A cell as the grid last drew it on the window's backing store: its rectangle (less the
    // grid lines), its backdrop, its text's glyphs and colour and the pixels they may touch, and
    // two of its pixels as they were when drawn (the line corner right of it and below it, and,
    // where no glyph is, its top left pixel), to see that they are still there. A cell drawn by
    // the style is known only as a whole.
    struct DrawnCell {
        QRect rect;
        bool known = false;
        QBrush backdrop;
        std::shared_ptr<const void> glyphs;
        QRgb colour = 0;
        QRect ink;
        // The picture its glyphs were written from, and where (none: drawn otherwise).
        std::shared_ptr<const void> picture;
        QRect pictured;
        QRgb corner = 0;
        bool cornerKept = false;
        QRgb line = 0;
        bool lineKept = false;
    };
    // What the grid drew on the window's backing store and is there still: where it was drawn,
    // the colours of the background and lines, the cells known as drawn (by their top left
    // corner), and whether the room beyond the grid's last pixels is the background.
    struct Drawn {
        bool valid = false;
        const void* store = nullptr;
        const uchar* bits = nullptr;
        QSize storeSize;
        qsizetype stride = 0;
        QPoint offset;
        QSize viewport;
        QRgb background = 0;
        QRgb lines = 0;
        int right = -1;
        int bottom = -1;
        bool beyondKnown = false;
        QHash<quint64, DrawnCell> cells;
    };
    // A cell wholly in a rectangle drawn on the backing store: drawn whole, or only where it
    // differs from the cell known to be drawn there, and noted.
    void drawNoted(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const CellDelegate& cells, const QBrush& background, const QColor& lines,
                   const QImage& store, const QHash<quint64, DrawnCell>& known);
    // Whether the pixels noted of the cells known are on the backing store still.
    [[nodiscard]] bool stillDrawn(const QImage& store) const;
    void forgetDrawn() {
        m_drawn.valid = false;
        m_drawn.cells.clear();
    }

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
    Drawn m_drawn;
    // The bytes the delegate's pictures of texts on their background may take: a part of the
    // viewport's own pixels, on a viewport of a million pixels or more. On a smaller one (the
    // 800 x 600 screen's) a page turn costs little, and the pictures' bytes would be a larger
    // part of the program's.
    qsizetype m_pictureRoom = 0;
    qsizetype m_pictureRoomSet = -1;
    static constexpr int PictureRoomPart = 4;
    static constexpr qsizetype LeastPicturedViewport = 1000 * 1000;
    // The backing store's pixels while the grid may write them itself, and where (in the
    // store's coordinates).
    uchar* m_writable = nullptr;
    QRect m_writableRect;
    OtherPaints* m_otherPaints = nullptr;
    bool m_gridOptionA = false;
    bool m_gridOptionB = false;
    int m_gridOptionC = 0;
};
