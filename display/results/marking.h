// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/grid.h"

#include <QFont>
#include <QString>

#include <array>

namespace results {

// How the result cells of one row are aligned: each cell says its own, whatever its column says.
inline constexpr int SeriesCellAlignment = Grid::AlignCentre;
inline constexpr int TotalCellAlignment = Grid::AlignRight;
inline constexpr int EmptySeriesCellAlignment = Grid::AlignLeftOneLine;

// Where the series stand: from field 6 of a lane line, from column 5 of the grid.
inline constexpr int FirstSeriesField = 6;
inline constexpr int FirstSeriesColumn = 5;

// The marking rule: red (255) for a top result, black (0) otherwise. Without the tenths rule a
// result is top when it equals the cell's full score exactly; with it, when it reaches the cell's
// threshold, computed in double precision.
[[nodiscard]] int markingColour(double value, double fullScore, double threshold, bool blnTiondelar);

// A result field as the server sends it: a number; no result ("0", or nothing at all); or a
// text that is no number, which is shown as it stands so that a mark the server sends is seen.
struct ResultField {
    enum class Kind { NoResult, Number, Text };
    Kind kind = Kind::NoResult;
    double value = 0.0;
    QString text;

    [[nodiscard]] bool hasResult() const { return kind != Kind::NoResult; }
};
[[nodiscard]] ResultField readResultField(const QString& field);

// Everything the result cells of one grid row are written from.
struct ResultRow {
    Grid& grid;
    int row;
    const std::array<QString, 17>& fields;
    bool blnTiondelar;
    double dblTiondelsGräns;
    const QFont& normal;
    const QFont& bold;
};

// Writes a cell that has a result: the number in the colour of the marking rule, or a text that is
// no number as it stands, in black, with the same alignment and font.
void writeResultCell(const ResultRow& row, int column, const ResultField& field, int alignment,
                     const QFont& font, double fullScore, double threshold);

// The short write of a cell without a result: row, column and the empty text.
void writeEmptyCell(const ResultRow& row, int column);

// The series cells of one row: count series, each of fullScore, top from threshold with the
// tenths rule. A series without a result gets the short write, or with longEmpty the long one
// (the empty text, EmptySeriesCellAlignment, the regular font).
struct SeriesCells {
    int count;
    double fullScore;
    double threshold;
    bool longEmpty = false;
};
void writeSeriesCells(const ResultRow& row, const SeriesCells& series);

} // namespace results
