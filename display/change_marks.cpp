// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/change_marks.h"

#include "platform/clock.h"
#include "platform/grid.h"

ChangeMarks::ChangeMarks(Clock& clock, Grid& grid)
    : m_clock(clock)
    , m_grid(grid)
    , m_timer(clock, ShownMs) {
    m_timer.onTick = [this] {
        endDueMarks();
    };
}

void ChangeMarks::beginUpdate() {
    m_updating = true;
    m_grid.setChangeMark(++m_lastMark);
}

void ChangeMarks::endUpdate() {
    if (!m_updating) {
        return;
    }
    m_updating = false;
    m_grid.setChangeMark(0);
    m_shown.push_back({m_lastMark, m_clock.now() + ShownMs});
    if (!m_timer.Enabled()) {
        m_timer.setInterval(ShownMs);
        m_timer.setEnabled(true);
    }
}

void ChangeMarks::forget() {
    m_shown.clear();
    m_timer.setEnabled(false);
}

void ChangeMarks::endDueMarks() {
    const qint64 now = m_clock.now();
    while (!m_shown.empty() && m_shown.front().endsAt <= now) {
        m_grid.clearChangeMark(m_shown.front().mark);
        m_shown.pop_front();
    }
    if (m_shown.empty()) {
        m_timer.setEnabled(false);
        return;
    }
    // The timer goes on ticking at this interval, counted from now, until the next mark is due.
    m_timer.setInterval(static_cast<int>(m_shown.front().endsAt - now));
}
