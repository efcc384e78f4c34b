// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/list_scale.h"

#include <algorithm>
#include <numeric>

namespace {

// A scale in whole pixels of row height: a lane row of `rowHeight` where the layout has `designRow`.
struct Step {
    int rowHeight;
    int designRow;

    [[nodiscard]] double factor() const { return static_cast<double>(rowHeight) / designRow; }
    // Rounded to the nearest pixel, halves up, exactly: no binary fraction tips a half either way.
    [[nodiscard]] int scaled(int designPixels) const {
        return (2 * designPixels * rowHeight + designRow) / (2 * designRow);
    }
    [[nodiscard]] int headerHeight() const { return scaled(listdesign::HeaderHeight); }
};

// The widths of the layout's columns at a scale, before any width beyond them is handed out.
std::vector<int> scaledWidths(const std::vector<int>& designWidths, const Step& step) {
    std::vector<int> widths;
    widths.reserve(designWidths.size());
    for (const int width : designWidths) {
        widths.push_back(step.scaled(width));
    }
    return widths;
}

int columnsWidthAt(const std::vector<int>& designWidths, const Step& step) {
    if (designWidths.empty()) {
        // Before the first layout the list is as wide as every layout's columns are.
        return step.scaled(listdesign::ColumnsWidth);
    }
    const std::vector<int> widths = scaledWidths(designWidths, step);
    return std::accumulate(widths.begin(), widths.end(), 0);
}

// The grid's height for a page of lanes below the header row, within the grid's frame.
int pageHeight(const ListWindow& window, int lanes, const Step& step) {
    return step.headerHeight() + lanes * step.rowHeight + window.gridFrame;
}

// The room kept free above and below the list at a step.
int roomKept(const ListWindow& window, const Step& step) {
    return (window.roomBelow ? window.roomBelow(step.factor()) : 0) +
           (window.roomAbove ? window.roomAbove(step.factor()) : 0);
}

bool fitsHeight(const ListWindow& window, int lanes, const Step& step) {
    return pageHeight(window, lanes, step) + roomKept(window, step) <= window.area.height();
}

bool fits(const ListWindow& window, int lanes, const Step& step) {
    const int width = columnsWidthAt(window.designWidths, step) + window.scrollBarRoom;
    return fitsHeight(window, lanes, step) && width <= window.area.width();
}

// The lanes that the window's height holds at a step, below the header row and above the room
// kept below the list.
int lanesThatFit(const ListWindow& window, const Step& step) {
    const int free = window.area.height() - roomKept(window, step) - pageHeight(window, 0, step);
    return free / step.rowHeight;
}

// Takes up to `wanted` pixels from the name and club columns, from what their own texts leave
// free, in proportion to what each has free; gives the pixels taken.
int giveUpFreeRoom(std::vector<int>& widths, int wanted, const ListWindow& window, const Step& step) {
    const int name = listdesign::NameColumn - 1;
    const int club = listdesign::ClubColumn - 1;
    if (!window.whole || static_cast<int>(widths.size()) <= club) {
        return 0;
    }
    const int nameFree = std::max(0, widths[name] - window.whole(name + 1, step.factor()));
    const int clubFree = std::max(0, widths[club] - window.whole(club + 1, step.factor()));
    const int taken = std::min(wanted, nameFree + clubFree);
    if (taken == 0) {
        return 0;
    }
    const int fromName = static_cast<int>(static_cast<qint64>(taken) * nameFree / (nameFree + clubFree));
    widths[name] -= fromName;
    widths[club] -= taken - fromName;
    return taken;
}

// Hands out `spare` pixels: first to the columns whose texts need more than they have, in
// proportion to what each lacks (with what the name and club columns leave free, where the spare
// falls short), then what is left to the name and club columns.
void handOut(std::vector<int>& widths, int spare, const ListWindow& window, const Step& step) {
    const int columns = static_cast<int>(widths.size());
    if (window.need) {
        std::vector<int> lacking(widths.size(), 0);
        for (int column = 1; column <= columns; ++column) {
            // A column that gave way for lack of width stays away.
            lacking[column - 1] = widths[column - 1] == 0
                                      ? 0
                                      : std::max(0, window.need(column, step.factor()) - widths[column - 1]);
        }
        const int lackingInAll = std::accumulate(lacking.begin(), lacking.end(), 0);
        if (lackingInAll > spare) {
            spare += giveUpFreeRoom(widths, lackingInAll - spare, window, step);
        }
        if (lackingInAll > 0) {
            const int given = std::min(spare, lackingInAll);
            int handed = 0;
            for (int i = 0; i < columns; ++i) {
                const int share = static_cast<int>(static_cast<qint64>(lacking[i]) * given / lackingInAll);
                widths[i] += share;
                handed += share;
            }
            // Pixels the shares rounded away go, one each, to the first columns that lack any.
            for (int i = 0; handed < given; i = (i + 1) % columns) {
                if (lacking[i] > 0) {
                    ++widths[i];
                    ++handed;
                }
            }
            spare -= given;
        }
    }
    if (spare <= 0) {
        return;
    }
    const int name = listdesign::NameColumn - 1;
    const int club = listdesign::ClubColumn - 1;
    if (columns <= club) {
        return;
    }
    const int nameDesign = window.designWidths[name];
    const int clubDesign = window.designWidths[club];
    const int toName =
        nameDesign + clubDesign > 0
            ? static_cast<int>(static_cast<qint64>(spare) * nameDesign / (nameDesign + clubDesign))
            : spare;
    widths[name] += toName;
    widths[club] += spare - toName;
}

// The share of its scaled width that a name or club column keeps when the columns must narrow.
constexpr int KeptNameShareOutOf5 = 2;

// Takes `excess` pixels off columns too wide for the window: first from the name and club
// columns, down to a share of their scaled width, in proportion to their widths; then the series
// columns give way, all of them; what is still too much comes off every column in
// proportion. Gives the width that giving way freed beyond the excess, to be handed out.
int narrow(std::vector<int>& widths, int excess, const ListWindow& window, const Step& step) {
    const int columns = static_cast<int>(widths.size());
    const int name = listdesign::NameColumn - 1;
    const int club = listdesign::ClubColumn - 1;
    if (columns > club) {
        const int nameFree =
            std::max(0, widths[name] - step.scaled(window.designWidths[name]) * KeptNameShareOutOf5 / 5);
        const int clubFree =
            std::max(0, widths[club] - step.scaled(window.designWidths[club]) * KeptNameShareOutOf5 / 5);
        const int taken = std::min(excess, nameFree + clubFree);
        if (taken > 0) {
            const int fromName =
                static_cast<int>(static_cast<qint64>(taken) * nameFree / (nameFree + clubFree));
            widths[name] -= fromName;
            widths[club] -= taken - fromName;
            excess -= taken;
        }
    }
    const bool hasSeries = excess > 0;
    // The series give way together: a list that shows some of its series and not others would
    // read as though the others had no result.
    for (int i = 0; i < columns && hasSeries; ++i) {
        if (window.designWidths[i] == listdesign::SeriesWidth) {
            excess -= widths[i];
            widths[i] = 0;
        }
    }
    if (excess < 0) {
        return -excess;
    }
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    if (excess > 0 && total > 0) {
        const int target = total - excess;
        int given = 0;
        for (int& width : widths) {
            width = static_cast<int>(static_cast<qint64>(width) * target / total);
            given += width;
        }
        for (int i = 0; given < target && columns > 0; i = (i + 1) % columns) {
            if (widths[i] > 0) {
                ++widths[i];
                ++given;
            }
        }
    }
    return 0;
}

// The widths of the columns at a step, fitted to the room the window leaves beside the scroll bar.
std::vector<int> fittedWidths(const ListWindow& window, const Step& step) {
    std::vector<int> widths = scaledWidths(window.designWidths, step);
    if (widths.empty()) {
        return widths;
    }
    int spare = window.area.width() - window.scrollBarRoom - std::accumulate(widths.begin(), widths.end(), 0);
    if (spare < 0) {
        spare = narrow(widths, -spare, window, step);
    }
    handOut(widths, spare, window, step);
    return widths;
}

} // namespace

int ListScale::scaled(int designPixels) const {
    return Step{rowHeight, designRowHeight}.scaled(designPixels);
}

ListScale fitList(const ListWindow& window) {
    const listdesign::FontDesign& design = listdesign::forFontSize(window.fontSize);
    ListScale scale;
    scale.designRowHeight = design.rowHeight;
    const auto drawnAt = [&](const Step& step, int lanes) {
        scale.factor = step.factor();
        scale.rowHeight = step.rowHeight;
        scale.headerHeight = step.headerHeight();
        scale.lanesPerPage = lanes;
        scale.listPointSize = window.fontSize * scale.factor;
        scale.titlePointSize = listdesign::TitlePointSize * scale.factor;
    };

    if (window.lanes.kind == PageLanes::Kind::Fixed) {
        // As large as the height allows for that many lanes, larger or smaller than the layout.
        const int lanes = std::max(listdesign::FewestLanesPaged, window.lanes.count);
        Step step{1, design.rowHeight};
        for (Step larger{2, design.rowHeight}; fitsHeight(window, lanes, larger); ++larger.rowHeight) {
            step = larger;
        }
        drawnAt(step, lanes);
        if (scale.isDesign()) {
            scale.columnWidths = window.designWidths;
            scale.grid = QSize(listdesign::Grid.width(), pageHeight(window, lanes, step));
        } else {
            scale.grid = QSize(window.area.width(), pageHeight(window, lanes, step));
            scale.columnWidths = fittedWidths(window, step);
        }
        return scale;
    }

    // The layout itself, whatever the window; then whole pixels of row height as long as they fit.
    Step step{design.rowHeight, design.rowHeight};
    for (Step larger{step.rowHeight + 1, design.rowHeight}; fits(window, design.lanesPerPage, larger);
         ++larger.rowHeight) {
        step = larger;
    }
    drawnAt(step, design.lanesPerPage);
    if (scale.isDesign()) {
        // The layout's own figures, to the pixel. A window that holds the layout's grid but not
        // the room below it shows as many lanes less as it must, so that what is kept below
        // covers no lane; one lower than the grid itself shows the layout as it is.
        scale.columnWidths = window.designWidths;
        if (!fitsHeight(window, design.lanesPerPage, step) &&
            pageHeight(window, design.lanesPerPage, step) <= window.area.height()) {
            scale.lanesPerPage =
                std::clamp(lanesThatFit(window, step), listdesign::FewestLanesPaged, design.lanesPerPage);
            scale.grid.setHeight(pageHeight(window, scale.lanesPerPage, step));
        }
        return scale;
    }

    if (window.lanes.kind == PageLanes::Kind::AllThatFit) {
        scale.lanesPerPage = std::max(design.lanesPerPage, lanesThatFit(window, step));
    }
    // Exactly a page of lanes high, so that the last row a page turn brings into view ends the
    // view and the first row of the view is whole, as on the layout's screen.
    scale.grid = QSize(window.area.width(), pageHeight(window, scale.lanesPerPage, step));
    scale.columnWidths = fittedWidths(window, step);
    return scale;
}
