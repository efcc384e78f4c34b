// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "display/spectator_display.h"

#include <QStringList>

// A loaded display window over a recording grid, with the program around it.
struct SquadListFixture : ProgramFixture<StandInTcpPeer> {
    SquadListFixture() { windows.loadDisplay(); }

    [[nodiscard]] frmÅskådarbild& display() { return *windows.display(); }
    [[nodiscard]] RecordingGrid& grid() { return windows.grid; }

    // One refresh of a block given as its lines (the empty text after the last CR LF added), and
    // the grid calls it made.
    QStringList refresh(const QStringList& lines) {
        grid().take();
        display().TaRedaPåData(lines + QStringList{QString()});
        return grid().take();
    }
};

// A Sport block of one competition and squad: its header with field 4 as given, then lanes
// 1 to lanes, each a 60-shot line with six series.
inline QStringList sportBlock(int lanes, const QString& newList = QStringLiteral("1")) {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|%1|0|52").arg(newList)};
    for (int lane = 1; lane <= lanes; ++lane) {
        lines
            << QStringLiteral("%1|Skytt %1|Borås PK|Herr|Sport|60|95|96|97|98|99|100|0|0|386|585").arg(lane);
    }
    return lines;
}

// The grid calls of a refresh, written as the recording grid writes them.
namespace calls {

inline const QString Normal = QStringLiteral("MS Sans Serif 12");
inline const QString Bold = QStringLiteral("MS Sans Serif 12 bold");

inline QString shown(const QString& value) {
    bool isNumber = false;
    value.toDouble(&isNumber);
    return isNumber ? value : QLatin1Char('"') + value + QLatin1Char('"');
}
// A cell of columns 1 to 4.
inline QString lane(int row, int column, const QString& text, const QString& font = Normal) {
    return QStringLiteral("SetCell(%1, %2, \"%3\", 262176, -1, -1, -1, %4)")
        .arg(row)
        .arg(column)
        .arg(text, font);
}
// A series cell with a result, centred; a total with a result, right and bold.
// Values are written as the recording grid writes them: numbers bare in the C form, texts quoted.
inline QString series(int row, int column, const char* value, int colour, const QString& font = Normal) {
    return QStringLiteral("SetCell(%1, %2, %3, 1, -1, -1, %4, %5)")
        .arg(row)
        .arg(column)
        .arg(shown(QString::fromUtf8(value)))
        .arg(colour)
        .arg(font);
}
inline QString total(int row, int column, const char* value, int colour, const QString& font = Bold) {
    return QStringLiteral("SetCell(%1, %2, %3, 2, -1, -1, %4, %5)")
        .arg(row)
        .arg(column)
        .arg(shown(QString::fromUtf8(value)))
        .arg(colour)
        .arg(font);
}
// The full write of a Sport series without a result.
inline QString emptySeries(int row, int column, const QString& font = Normal) {
    return QStringLiteral("SetCell(%1, %2, \"\", 262176, -1, -1, -1, %3)").arg(row).arg(column).arg(font);
}
// The short write of a cell without a result.
inline QString empty(int row, int column) {
    return QStringLiteral("SetCell(%1, %2, \"\")").arg(row).arg(column);
}

// Only the writes of one row from a column on.
inline QStringList cellsOf(const QStringList& all, int row, int fromColumn) {
    QStringList found;
    const QString prefix = QStringLiteral("SetCell(%1, ").arg(row);
    for (const QString& call : all) {
        if (call.startsWith(prefix) && call.mid(prefix.size()).section(u',', 0, 0).toInt() >= fromColumn) {
            found.append(call);
        }
    }
    return found;
}

} // namespace calls
