// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/results/marking.h"
#include "display/spectator_display.h"

namespace {
constexpr int FirstSeriesField = 6;
constexpr int FirstSeriesColumn = 5;
constexpr int SeriesCount = 8;
constexpr int TotalField = 14;
constexpr int TotalColumn = 13;
constexpr double SeriesFullScore = 50.0;
constexpr double TotalFullScore = 400.0;
} // namespace

// A Nat series counts five shots, so its threshold is the one given per five shots itself.
void frmÅskådarbild::NationellaResultat() {
    using namespace results;
    const ResultRow row = resultRow();
    const double seriesThreshold = row.dblTiondelsGräns;

    for (int k = 0; k < SeriesCount; ++k) {
        const int column = FirstSeriesColumn + k;
        const ResultField series = readResultField(row.fields[FirstSeriesField + k]);
        if (series.hasResult()) {
            writeResultCell(row, column, series, SeriesAlignment, row.normal, SeriesFullScore,
                            seriesThreshold);
        } else {
            writeEmptyCell(row, column);
        }
    }

    const ResultField total = readResultField(row.fields[TotalField]);
    if (total.hasResult()) {
        writeResultCell(row, TotalColumn, total, TotalAlignment, row.bold, TotalFullScore,
                        seriesThreshold * 8);
    } else {
        writeEmptyCell(row, TotalColumn);
    }
}
