// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QFont>
#include <QString>

#include <array>

class Grid;

namespace results {

// How the result cells of one row are written.
inline constexpr int SeriesAlignment = 1;            // centred
inline constexpr int TotalAlignment = 2;             // right
inline constexpr int EmptySeriesAlignment = 0x40020; // left, single line, ellipsis at a word end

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

} // namespace results
