// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QList>
#include <QString>

namespace model {

// The competition type of the list on screen; None before the first list.
enum class ListType { None, Sport, Nat, Mix };
// "Sport", "Nat" or "Mix", as the server names the type; empty for None.
[[nodiscard]] QString typeName(ListType type);

// What a column of the list holds, as the layout adds it.
enum class ColumnKind { Lane, Name, Club, Class, Series, Total, Other };

struct Column {
    QString title;
    ColumnKind kind = ColumnKind::Other;
    friend bool operator==(const Column&, const Column&) = default;
};

struct Cell {
    // As the grid shows it: a number in the regional form.
    QString text;
    // A top result, shown in red.
    bool red = false;
    // The update in place that changed the cell, while its mark is shown; 0 for none.
    int changeMark = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Row = QList<Cell>;

// The squad list as the display shows it, one value: made by the display as it fills the grid,
// read by whoever shows the same list elsewhere. Its texts are the grid's own strings, shared.
struct ListOnScreen {
    QString caption;
    ListType type = ListType::None;
    QList<Column> columns;
    // One per grid row, one cell per column.
    QList<Row> rows;
    friend bool operator==(const ListOnScreen&, const ListOnScreen&) = default;
};

// The same list as a reader sees it: captions, columns, texts and red alike; the change marks,
// which come and go on their own time, are not compared.
[[nodiscard]] bool readsAlike(const ListOnScreen& a, const ListOnScreen& b);

} // namespace model
