// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>

// Blocks as a results server sends them, of any length, for the benchmarks.
namespace bench {

enum class ListType { Sport, Nat, Mix };

struct BlockShape {
    ListType type = ListType::Sport;
    int lanes = 25;
    // Decimal scoring (104,3) with its marking rule, or whole numbers (98).
    bool decimals = false;
    // Header field 4: a new list, rebuilt row by row, or the same list, updated in place.
    bool newList = true;
    // Two versions of the same list: in the second every lane has shot its last series, so an
    // update in place alternating between them changes three or four cells of every row.
    int version = 0;
};

[[nodiscard]] QString typeName(ListType type);

// The block's lines, the empty text after the last CR LF included.
[[nodiscard]] QStringList blockLines(const BlockShape& shape);

// The block as it arrives, CR LF after every line.
[[nodiscard]] QString blockText(const BlockShape& shape);

} // namespace bench
