// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "bench_blocks.h"
#include "benchmarks.h"
#include "real_grid.h"

#include "display/list_scale.h"
#include "platform/cell_delegate.h"
#include "platform/grid_model.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// The grid drawn as a full screen of that size draws it: scaled to fill the screen, as the
// display window fits it, with no scroll bar and no frame.
void fitToScreen(GridView& grid, const QSize& screen) {
    const GridModel& model = grid.gridModel();
    ListWindow window;
    window.area = screen;
    window.fontSize = 10;
    for (int column = 1; column <= model.ColumnCount(); ++column) {
        window.designWidths.push_back(model.columnWidth(column).value_or(0));
    }
    window.need = [&model](int column, double factor) {
        return model.textNeed(column, factor);
    };
    window.whole = [&model](int column, double factor) {
        return model.wholeWidth(column, factor);
    };
    window.scrollBarRoom = 0;
    window.gridFrame = 0;
    const ListScale scale = fitList(window);
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid.setFrameStyle(QFrame::NoFrame);
    grid.showAtScale(scale.factor, scale.headerHeight,
                     scale.isDesign() ? std::vector<int>() : scale.columnWidths);
    grid.resize(scale.isDesign() ? grid.size() : scale.grid);
}

// The 25 lanes of a 10-point list, decimals, at the screen's scale, painted whole. Range 2: 0,
// the cells drawn by the style alone in the table view's drawing, as before the delegate kept
// layouts; 1, kept layouts in the table view's drawing; 2, kept layouts in the grid's own
// drawing of its cells and lines.
void repaint(benchmark::State& state) {
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RealGrid real(10);
    real.refresh(blockLines({ListType::Sport, 25, true, true, 1}));
    fitToScreen(real.grid, screen);
    if (auto* delegate = dynamic_cast<CellDelegate*>(real.grid.itemDelegate())) {
        delegate->setKeepingLayouts(state.range(2) != 0);
    }
    real.grid.setDrawingCellsItself(state.range(2) == 2);
    real.grid.show();
    QCoreApplication::processEvents();
    QImage image(real.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        real.grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["Mpx"] = image.width() * image.height() / 1e6;
}

} // namespace

void registerRepaintBenchmarks() {
    benchmark::RegisterBenchmark("repaint/sport25", repaint)
        ->ArgNames({"w", "h", "kept"})
        ->ArgsProduct({{800}, {600}, {0, 1, 2}})
        ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
        ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace bench
