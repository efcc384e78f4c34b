// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "web/list_snapshot.h"

#include <QString>

namespace web {

// What a column of the squad list holds, told by its title: lane, name, club and class by name,
// series by their number (1 to 10) and totals by their count of shots (40, 60).
[[nodiscard]] ColumnKind kindOfColumn(const QString& title);

} // namespace web
