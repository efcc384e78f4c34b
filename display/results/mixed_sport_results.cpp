// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/results/sport_cells.h"
#include "display/spectator_display.h"

// A Sport line in the Mix layout: its totals stand under "40" and "60" in columns 13 and 14, and
// columns 11 and 12, the seventh and eighth series of Nat lines, are left as they are.
void frmÅskådarbild::SportskytteResultatMix(qint16 intAntalSkott) {
    results::writeSportCells(resultRow(), results::MixLayout, intAntalSkott);
}
