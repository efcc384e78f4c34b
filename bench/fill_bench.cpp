// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "bench_blocks.h"
#include "benchmarks.h"
#include "real_grid.h"
#include "table_baseline.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace bench {

namespace {

constexpr std::array<int, 4> LaneCounts{25, 250, 2500, 10000};

// Two versions of a list, so that every refresh in place has something to change.
std::array<QStringList, 2> versions(BlockShape shape) {
    shape.version = 0;
    QStringList first = blockLines(shape);
    shape.version = 1;
    return {first, blockLines(shape)};
}

// Refreshes alternate between the two versions; the first two fills, before the clock runs,
// build the columns and the rows and show each version once, as a running list has.
template <typename Target> void runFills(benchmark::State& state, BlockShape shape) {
    shape.lanes = static_cast<int>(state.range(0));
    const auto blocks = versions(shape);
    auto target = std::make_unique<Target>();
    target->refresh(blocks[0]);
    target->refresh(blocks[1]);
    int next = 0;
    for (auto _ : state) {
        target->refresh(blocks[next]);
        next ^= 1;
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

std::string caseName(const BlockShape& shape) {
    return typeName(shape.type).toStdString() + (shape.decimals ? "/decimals" : "/integers") +
           (shape.newList ? "/rebuilt" : "/in_place");
}

void configure(benchmark::internal::Benchmark* benchmark) {
    for (const int lanes : LaneCounts) {
        benchmark->Arg(lanes);
    }
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.05)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->Complexity(benchmark::oN);
}

} // namespace

void registerFillBenchmarks() {
    for (const ListType type : {ListType::Sport, ListType::Nat, ListType::Mix}) {
        for (const bool decimals : {false, true}) {
            for (const bool newList : {true, false}) {
                const BlockShape shape{type, 0, decimals, newList, 0};
                const std::string name = caseName(shape);
                configure(benchmark::RegisterBenchmark(
                    ("fill/grid/" + name).c_str(),
                    [shape](benchmark::State& state) { runFills<RealGrid>(state, shape); }));
                configure(benchmark::RegisterBenchmark(
                    ("fill/table/" + name).c_str(),
                    [shape](benchmark::State& state) { runFills<TableBaseline>(state, shape); }));
            }
        }
    }
}

} // namespace bench
