// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QSize>

#include <functional>
#include <vector>

// The squad list is laid out for a display window on a screen of 800 x 600 pixels: a grid of
// 793 x 529 pixels, a header row of 23, lane rows of 24 pixels at font size 12 (21 lanes a page)
// or 20 at size 10 (25 lanes), columns of 768 pixels in all and room for the scroll bar beside
// them. That layout is the unit of a scale: a larger window draws the list at the largest scale
// at which a page of lanes fits its height and the scaled columns fit its width, in steps of a
// whole pixel of row height. A window too small for the next step shows the layout as it is.
namespace listdesign {
inline constexpr QSize Grid{793, 529};
inline constexpr int HeaderHeight = 23;
inline constexpr int ColumnsWidth = 768;
inline constexpr int ScrollBarRoom = Grid.width() - ColumnsWidth;
// The grid's frame, top and bottom together, within which a page of rows fits.
inline constexpr int GridFrame = 2;
// The size of the grid's own font, in which the column titles are shown.
inline constexpr int TitlePointSize = 12;
// The columns that take the width left once every column has what its texts need.
inline constexpr int NameColumn = 2;
inline constexpr int ClubColumn = 3;

// A list font size as laid out: its lane row's height and the lanes a page shows.
struct FontLayout {
    int pointSize;
    int rowHeight;
    int lanesPerPage;
};
inline constexpr FontLayout Size12{12, 24, 21};
inline constexpr FontLayout Size10{10, 20, 25};
// Sizes the layout has no row height for are paged as size 12 is.
[[nodiscard]] constexpr FontLayout forFontSize(int pointSize) {
    return pointSize == Size10.pointSize ? Size10 : Size12;
}
} // namespace listdesign

// What the list is fitted to.
struct ListWindow {
    // The pixels of the window that the list may fill.
    QSize area;
    // The list's font size, 12 or 10.
    int fontSize = listdesign::Size12.pointSize;
    // The columns' widths as the layout gives them, column 1 first; empty before the first layout.
    std::vector<int> designWidths;
    // The pixels that column (from 1) needs at a scale for its title and its widest text to be
    // shown without being narrowed; none when nothing is measured.
    std::function<int(int column, double scale)> need;
    // The pixels at which the title and every text of column (from 1) show whole at a scale: what
    // the name and club columns do not use they give up to titles and results that lack room.
    // None when nothing is measured.
    std::function<int(int column, double scale)> whole;
    // Room beside the columns for the vertical scroll bar; none where the grid never shows one.
    int scrollBarRoom = listdesign::ScrollBarRoom;
    // The grid's frame, top and bottom together.
    int gridFrame = listdesign::GridFrame;
};

// The list as drawn in one window.
struct ListScale {
    // Pixels on screen per pixel of the layout; 1 draws the layout as it is.
    double factor = 1.0;
    int rowHeight = listdesign::Size12.rowHeight;
    // The lane row's height in the layout, of which rowHeight is the scaled one.
    int designRowHeight = listdesign::Size12.rowHeight;
    int headerHeight = listdesign::HeaderHeight;
    int lanesPerPage = listdesign::Size12.lanesPerPage;
    double listPointSize = listdesign::Size12.pointSize;
    double titlePointSize = listdesign::TitlePointSize;
    QSize grid = listdesign::Grid;
    // One width per column of the layout, column 1 first.
    std::vector<int> columnWidths;

    [[nodiscard]] bool isDesign() const { return factor == 1.0; }
    // A length of the layout at this scale, in whole pixels.
    [[nodiscard]] int scaled(int designPixels) const;
};

// The largest scale, from 1 up, at which a page of lanes fits the window's height and the scaled
// columns fit its width. Above 1 the grid is a page of lanes high and takes the window's width;
// the width beyond the scaled columns goes first to what the results and titles need so that
// none is narrowed (where that is not enough, the name and club columns give what their texts
// leave free), and the rest to the name and club columns.
[[nodiscard]] ListScale fitList(const ListWindow& window);
