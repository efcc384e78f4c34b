// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/results/marking.h"
#include "display/spectator_display.h"

namespace {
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

    writeSeriesCells(row, {SeriesCount, SeriesFullScore, seriesThreshold});

    const ResultField total = readResultField(row.fields[TotalField]);
    if (total.hasResult()) {
        writeResultCell(row, TotalColumn, total, TotalCellAlignment, row.bold, TotalFullScore,
                        seriesThreshold * 8);
    } else {
        writeEmptyCell(row, TotalColumn);
    }
}
