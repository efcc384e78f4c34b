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

// The grid's height for one page of lanes below the header row, within the grid's frame.
int pageHeight(const ListWindow& window, const listdesign::FontLayout& layout, const Step& step) {
    return step.headerHeight() + layout.lanesPerPage * step.rowHeight + window.gridFrame;
}

bool fits(const ListWindow& window, const listdesign::FontLayout& layout, const Step& step) {
    const int width = columnsWidthAt(window.designWidths, step) + window.scrollBarRoom;
    return pageHeight(window, layout, step) <= window.area.height() && width <= window.area.width();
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
            lacking[column - 1] = std::max(0, window.need(column, step.factor()) - widths[column - 1]);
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

} // namespace

int ListScale::scaled(int designPixels) const {
    return Step{rowHeight, designRowHeight}.scaled(designPixels);
}

ListScale fitList(const ListWindow& window) {
    const listdesign::FontLayout layout = listdesign::forFontSize(window.fontSize);
    // The layout itself, whatever the window; then whole pixels of row height as long as they fit.
    Step step{layout.rowHeight, layout.rowHeight};
    for (Step larger{step.rowHeight + 1, layout.rowHeight}; fits(window, layout, larger);
         ++larger.rowHeight) {
        step = larger;
    }

    ListScale scale;
    scale.factor = step.factor();
    scale.rowHeight = step.rowHeight;
    scale.designRowHeight = layout.rowHeight;
    scale.headerHeight = step.headerHeight();
    scale.lanesPerPage = layout.lanesPerPage;
    scale.listPointSize = window.fontSize * scale.factor;
    scale.titlePointSize = listdesign::TitlePointSize * scale.factor;
    if (scale.isDesign()) {
        // The layout's own figures, to the pixel.
        scale.columnWidths = window.designWidths;
        return scale;
    }

    // Exactly a page of lanes high, so that the last row a page turn brings into view ends the
    // view and the first row of the view is whole, as on the layout's screen.
    scale.grid = QSize(window.area.width(), pageHeight(window, layout, step));
    scale.columnWidths = scaledWidths(window.designWidths, step);
    const int columnsWidth = std::accumulate(scale.columnWidths.begin(), scale.columnWidths.end(), 0);
    if (!scale.columnWidths.empty()) {
        handOut(scale.columnWidths, window.area.width() - window.scrollBarRoom - columnsWidth, window, step);
    }
    return scale;
}
