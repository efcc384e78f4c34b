// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/column_kinds.h"

namespace web {

namespace {
// Series are numbered from 1; a total is titled by its count of shots, which is always more.
constexpr int HighestSeriesNumber = 10;
} // namespace

ColumnKind kindOfColumn(const QString& title) {
    const QString text = title.trimmed();
    if (text == QStringLiteral("Bana")) {
        return ColumnKind::Lane;
    }
    if (text == QStringLiteral("Namn")) {
        return ColumnKind::Name;
    }
    if (text == QStringLiteral("Förening")) {
        return ColumnKind::Club;
    }
    if (text == QStringLiteral("Klass")) {
        return ColumnKind::Class;
    }
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (!isNumber || number < 1) {
        return ColumnKind::Other;
    }
    return number <= HighestSeriesNumber ? ColumnKind::Series : ColumnKind::Total;
}

} // namespace web
