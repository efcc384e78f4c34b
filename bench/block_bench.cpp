// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "bench_blocks.h"
#include "benchmarks.h"

#include "link/block_split.h"
#include "platform/text_decoding.h"

#include <benchmark/benchmark.h>

namespace bench {

namespace {

// A Sport block of about the given size, as UTF-8 or in the Windows code page the server's
// computer may write (the decoder then finds the UTF-8 broken and falls back).
QByteArray receivedBlock(qsizetype bytes, bool windowsCodePage) {
    const qsizetype lineBytes = blockText({ListType::Sport, 1, true, true, 0}).toUtf8().size();
    const int lanes = static_cast<int>(std::max<qsizetype>(1, bytes / lineBytes * 2));
    QString text = blockText({ListType::Sport, lanes, true, true, 0});
    while (text.toUtf8().size() > bytes && text.size() > 1) {
        text.chop(text.size() - text.lastIndexOf(QStringLiteral("\r\n"), text.size() - 3) - 2);
    }
    return windowsCodePage ? toWindows1252(text) : text.toUtf8();
}

void decodeAndSplit(benchmark::State& state, bool windowsCodePage) {
    const QByteArray block = receivedBlock(state.range(0), windowsCodePage);
    for (auto _ : state) {
        const QStringList lines = splitBlock(decodeText(block));
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetBytesProcessed(state.iterations() * block.size());
    state.counters["bytes"] = static_cast<double>(block.size());
}

} // namespace

void registerBlockBenchmarks() {
    for (const bool windowsCodePage : {false, true}) {
        benchmark::RegisterBenchmark(
            windowsCodePage ? "block/decode_split/windows-1252" : "block/decode_split/utf-8",
            [windowsCodePage](benchmark::State& state) { decodeAndSplit(state, windowsCodePage); })
            ->Arg(2 * 1024)
            ->Arg(1024 * 1024)
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.05)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
}

} // namespace bench
