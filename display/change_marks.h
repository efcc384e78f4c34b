// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/timer.h"

#include <QtGlobal>

#include <deque>

class Clock;
class Grid;

// The cells that an update in place changed stay marked for a few seconds, so that the hall sees
// who has just shot. Each update's marks end on their own time, so a busy list does not end up
// all marked; a rebuilt list starts with none.
class ChangeMarks {
public:
    static constexpr int ShownMs = 6000;

    ChangeMarks(Clock& clock, Grid& grid);

    // Around the writes of one update in place: the cells it changes get one mark of their own.
    void beginUpdate();
    void endUpdate();
    // The list was rebuilt: its rows, and their marks, are new.
    void forget();

    // The marks still shown, oldest first.
    [[nodiscard]] int pending() const { return static_cast<int>(m_shown.size()); }

private:
    void endDueMarks();

    struct Shown {
        int mark;
        qint64 endsAt;
    };
    Clock& m_clock;
    Grid& m_grid;
    Timer m_timer;
    int m_lastMark = 0;
    bool m_updating = false;
    std::deque<Shown> m_shown;
};
