// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A Sport list of squad 3 with the given number of lanes, as the server sends it; fresh builds the
// list anew, else it updates the list on screen in place with every lane's first series.
inline QByteArray hallSportBlock(int lanes, bool fresh, int firstSeries = 0) {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|%1|0|52").arg(fresh ? 1 : 0)};
    for (int lane = 1; lane <= lanes; ++lane) {
        lines << QStringLiteral("%1|Skytt %1|Sköldinge SKF|C1|Sport|60|%2|0|0|0|0|0|0|0|0|%2")
                     .arg(lane)
                     .arg(firstSeries);
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
