// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/results/marking.h"

#include <QtGlobal>

namespace results {

// Where a Sport line's cells go, and how a series without a result is written: the Sport layout
// writes it in full, the Mix layout in the short form.
struct SportColumns {
    int total40;
    int total60;
    bool shortEmptySeries;
};
inline constexpr SportColumns SportLayout{11, 12, false};
inline constexpr SportColumns MixLayout{13, 14, true};

// The six series and the two totals of a Sport line, eight writes in column order.
void writeSportCells(const ResultRow& row, const SportColumns& columns, qint16 intAntalSkott);

} // namespace results
