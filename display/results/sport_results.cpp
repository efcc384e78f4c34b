// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/results/sport_cells.h"
#include "display/spectator_display.h"
#include "platform/grid.h"

namespace results {

namespace {
constexpr int SeriesCount = 6;
constexpr int Total40Field = 14;
constexpr int Total60Field = 15;
constexpr double SeriesFullScore = 100.0;
constexpr double Total40FullScore = 400.0;
constexpr double Total60FullScore = 600.0;
} // namespace

void writeSportCells(const ResultRow& row, const SportColumns& columns, qint16 intAntalSkott) {
    // A series counts ten shots, the threshold is given per five.
    const double seriesThreshold = 2.0 * row.dblTiondelsGräns;

    writeSeriesCells(row, {SeriesCount, SeriesFullScore, seriesThreshold, !columns.shortEmptySeries});

    const ResultField total40 = readResultField(row.fields[Total40Field]);
    if (!total40.hasResult() || intAntalSkott == 60) {
        writeEmptyCell(row, columns.total40);
    } else {
        writeResultCell(row, columns.total40, total40, TotalCellAlignment, row.bold, Total40FullScore,
                        seriesThreshold * 4);
    }

    // A 40-shot line has a 60-shot total only once it shows a fifth or sixth series.
    const ResultField total60 = readResultField(row.fields[Total60Field]);
    const bool noFifthOrSixth = !readResultField(row.fields[FirstSeriesField + 4]).hasResult() &&
                                !readResultField(row.fields[FirstSeriesField + 5]).hasResult();
    if (!total60.hasResult() || (intAntalSkott == 40 && noFifthOrSixth)) {
        writeEmptyCell(row, columns.total60);
    } else {
        writeResultCell(row, columns.total60, total60, TotalCellAlignment, row.bold, Total60FullScore,
                        seriesThreshold * 6);
    }
}

} // namespace results

void frmÅskådarbild::SportskytteResultat(qint16 intAntalSkott) {
    results::writeSportCells(resultRow(), results::SportLayout, intAntalSkott);
}
