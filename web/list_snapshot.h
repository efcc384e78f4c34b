// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace web {

// What a column of the list holds; a narrow browser shows name, club and totals first.
enum class ColumnKind { Lane, Name, Club, Class, Series, Total, Other };

struct Column {
    QString title;
    ColumnKind kind = ColumnKind::Other;
    friend bool operator==(const Column&, const Column&) = default;
};

struct Cell {
    QString text;
    bool red = false; // a top result
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Row = QList<Cell>;

// How things stand between the display and the results server.
enum class ServerContact {
    Waiting,   // not connected yet since the program started
    Connected, // the list on screen is live
    Lost,      // the list on screen is the last one received
};

// The squad list as the display shows it.
struct ListOnScreen {
    QString caption;
    QString type; // "Sport", "Nat" or "Mix"; empty before the first list
    QList<Column> columns;
    QList<Row> rows;
    friend bool operator==(const ListOnScreen&, const ListOnScreen&) = default;
};

// The list on screen and how live it is: a plain value that the display's side fills in and the
// web view only reads.
struct ListSnapshot {
    ListOnScreen list;
    QDateTime updated; // the last refresh that put the list on screen; invalid before the first
    ServerContact contact = ServerContact::Waiting;
    QDateTime contactSince;
    friend bool operator==(const ListSnapshot&, const ListSnapshot&) = default;
};

// The snapshot as the browsers read it: compact UTF-8 JSON, every text a JSON string.
[[nodiscard]] QByteArray toJson(const ListSnapshot& snapshot);

[[nodiscard]] QString kindName(ColumnKind kind);
[[nodiscard]] QString contactName(ServerContact contact);

} // namespace web
