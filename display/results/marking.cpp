// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/results/marking.h"

#include "platform/grid.h"
#include "platform/number_conversion.h"

#include <algorithm>
#include <cmath>

namespace results {

int markingColour(double value, double fullScore, double threshold, bool blnTiondelar) {
    // A threshold scaled in binary can land a hair above the decimal result that equals it
    // (12 x 52,2 is 626.4000000000001): such a result reaches it all the same.
    const double slack = 1e-9 * std::max(1.0, std::fabs(threshold));
    const bool top = blnTiondelar ? value >= threshold - slack : value == fullScore;
    return top ? Grid::Red : Grid::Black;
}

ResultField readResultField(const QString& field) {
    if (const auto number = textToNumber(field)) {
        if (*number == 0.0) {
            return {};
        }
        return {ResultField::Kind::Number, *number, {}};
    }
    if (field.trimmed().isEmpty()) {
        return {};
    }
    return {ResultField::Kind::Text, 0.0, field};
}

void writeResultCell(const ResultRow& row, int column, const ResultField& field, int alignment,
                     const QFont& font, double fullScore, double threshold) {
    if (field.kind == ResultField::Kind::Text) {
        row.grid.SetCell(row.row, column, field.text, alignment, Grid::NoIcon, Grid::Default, Grid::Black,
                         font);
        return;
    }
    row.grid.SetCell(row.row, column, field.value, alignment, Grid::NoIcon, Grid::Default,
                     markingColour(field.value, fullScore, threshold, row.blnTiondelar), font);
}

void writeEmptyCell(const ResultRow& row, int column) {
    row.grid.SetCell(row.row, column, QString());
}

void writeSeriesCells(const ResultRow& row, const SeriesCells& series) {
    for (int k = 0; k < series.count; ++k) {
        const int column = FirstSeriesColumn + k;
        const ResultField field = readResultField(row.fields[FirstSeriesField + k]);
        if (field.hasResult()) {
            writeResultCell(row, column, field, SeriesCellAlignment, row.normal, series.fullScore,
                            series.threshold);
        } else if (series.longEmpty) {
            row.grid.SetCell(row.row, column, QString(), EmptySeriesCellAlignment, Grid::NoIcon,
                             Grid::Default, Grid::Default, row.normal);
        } else {
            writeEmptyCell(row, column);
        }
    }
}

} // namespace results
