// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Grid;
struct CompetitionState;

// What the display window shows, as text: for those who show the same list elsewhere (a web
// page) or tell the hall about it (a status line).
struct ScreenContents {
    enum class Type { None, Sport, Nat, Mix };
    struct Cell {
        QString text;
        bool red = false;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    QString caption;
    Type type = Type::None;
    QStringList columnTitles;
    // One list per grid row, one cell per column.
    QList<QList<Cell>> rows;

    friend bool operator==(const ScreenContents&, const ScreenContents&) = default;
};

// The type of the competition on screen.
[[nodiscard]] ScreenContents::Type typeOnScreen(const CompetitionState& state);
// The grid's titles and cells, with the window's caption and the type.
[[nodiscard]] ScreenContents readScreen(const Grid& grid, const QString& caption, ScreenContents::Type type);
