// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "bench_blocks.h"
#include "benchmarks.h"
#include "real_grid.h"

#include <QCoreApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// The 25 lanes of a 10-point list, decimals, on a view of the screen's size, painted whole.
void repaint(benchmark::State& state) {
    const QSize screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RealGrid real(10);
    real.refresh(blockLines({ListType::Sport, 25, true, true, 1}));
    if (screen.width() > 800) {
        real.grid.resize(screen);
    }
    real.grid.show();
    QCoreApplication::processEvents();
    QImage image(real.grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        real.grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

void registerRepaintBenchmarks() {
    benchmark::RegisterBenchmark("repaint/sport25", repaint)
        ->Args({800, 600})
        ->Args({1920, 1080})
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace bench
