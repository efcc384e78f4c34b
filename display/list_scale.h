// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QSize>

#include <array>
#include <functional>
#include <optional>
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
// The widths of a series column and of a total column in every layout; no other column has them.
inline constexpr int SeriesWidth = 35;
inline constexpr int TotalWidth = 50;

// The list's design per font size, in one table: the lane row's height (which is also the unit
// of every scale of the list), the lanes a page shows below the header row, and the page timer's
// constants, the row that the first page turn brings into view and the rows each later turn moves on.
struct FontDesign {
    int pointSize;
    int rowHeight;
    int lanesPerPage;
    int firstTarget;
    int step;
};
inline constexpr std::array<FontDesign, 2> FontDesigns{{
    {12, 24, 21, 40, 19},
    {10, 20, 25, 48, 23},
}};
inline constexpr const FontDesign& Size12 = FontDesigns[0];
inline constexpr const FontDesign& Size10 = FontDesigns[1];
// More rows than this start the page timer, at either size.
inline constexpr int RowsOnOnePage = 21;

// The design of a list font size; none for a size the layout has no row height for.
[[nodiscard]] constexpr const FontDesign* designedFor(int pointSize) {
    for (const FontDesign& design : FontDesigns) {
        if (design.pointSize == pointSize) {
            return &design;
        }
    }
    return nullptr;
}
// Sizes the layout has no row height for are paged and scaled as size 12 is.
[[nodiscard]] constexpr const FontDesign& forFontSize(int pointSize) {
    const FontDesign* design = designedFor(pointSize);
    return design != nullptr ? *design : Size12;
}
// The row height a new row gets at a list font size; none for a size the layout has none for.
[[nodiscard]] constexpr std::optional<int> rowHeightFor(int pointSize) {
    const FontDesign* design = designedFor(pointSize);
    return design != nullptr ? std::optional<int>(design->rowHeight) : std::nullopt;
}

// The page timer's arithmetic for a page of any number of lanes: the first turn brings into view
// the row one step below the first page, and each step is a page less two rows, so that the last
// two rows of one page are the first two of the next. A page of fewer than three lanes is paged as
// one of three.
struct Paging {
    int rowsShown;
    int firstTarget;
    int step;
    friend constexpr bool operator==(const Paging&, const Paging&) = default;
};
inline constexpr int FewestLanesPaged = 3;
[[nodiscard]] constexpr Paging pagingFor(int lanesShown) {
    const int lanes = lanesShown < FewestLanesPaged ? FewestLanesPaged : lanesShown;
    return {lanes, lanes + (lanes - 2), lanes - 2};
}
// The designed page of a font size, as its table row gives it.
[[nodiscard]] constexpr Paging pagingOf(const FontDesign& design) {
    return {design.lanesPerPage, design.firstTarget, design.step};
}
static_assert(pagingOf(Size12) == pagingFor(Size12.lanesPerPage) &&
                  pagingOf(Size10) == pagingFor(Size10.lanesPerPage),
              "the designed pages are the arithmetic's own");
} // namespace listdesign

// How many lanes a page of the list holds.
struct PageLanes {
    enum class Kind {
        // The layout's page for the font size (21 or 25 lanes).
        Design,
        // Above the layout's scale, as many lanes as the height holds at the scale the layout's
        // page allows; never fewer than the layout's page.
        AllThatFit,
        // Exactly count lanes, the text as large as that many lanes allow.
        Fixed,
    };
    Kind kind = Kind::Design;
    int count = 0;
};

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
    // How many lanes a page holds.
    PageLanes lanes;
    // The room kept free below the list at a scale, for the status band; none when not given.
    std::function<int(double scale)> roomBelow;
    // The room kept free above the list at a scale, for the caption band; none when not given.
    std::function<int(double scale)> roomAbove;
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
    // One width per column of the layout, column 1 first; 0 for a column the width has no room
    // for (series columns, where a page of few lanes makes the text too large for all of them).
    std::vector<int> columnWidths;
    // The page timer's arithmetic for the lanes a page shows.
    [[nodiscard]] listdesign::Paging paging() const { return listdesign::pagingFor(lanesPerPage); }

    [[nodiscard]] bool isDesign() const { return factor == 1.0; }
    // A length of the layout at this scale, in whole pixels.
    [[nodiscard]] int scaled(int designPixels) const;
};

// The largest scale, from 1 up, at which a page of lanes fits the window's height (with the room
// kept below it) and the scaled columns fit its width. Above 1 the grid is a page of lanes high and
// takes the window's width; the width beyond the scaled columns goes first to what the results and
// titles need so that none is narrowed (where that is not enough, the name and club columns give
// what their texts leave free), and the rest to the name and club columns. At the layout's scale a
// window that holds the layout's grid but not the room below it shows as many lanes less as it must.
// A page of a fixed number of lanes takes its scale from the height alone: where the columns are
// then too wide, the name and club columns are narrowed first, then the series columns give way.
[[nodiscard]] ListScale fitList(const ListWindow& window);
