// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/squad_display.h"

#include <algorithm>
#include <utility>

SquadDisplay::SquadDisplay(Platform& platform, DisplayEnvironment& environment)
    : m_platform(platform)
    , m_environment(environment)
    , m_tmrFlyttaScrollbar(platform.clock, 0) {}

void SquadDisplay::setListObserver(std::function<void(bool)> observer) {
    m_listObserver = std::move(observer);
}

void SquadDisplay::listShown(bool rebuilt) const {
    if (m_listObserver) {
        m_listObserver(rebuilt);
    }
}

void SquadDisplay::setLanesShown(std::optional<int> lanes, int rowCount) {
    if (lanes == m_lanesShown) {
        return;
    }
    m_lanesShown = lanes;
    if (m_lanesShown && rowCount > rowsOnOnePage() && !m_tmrFlyttaScrollbar.Enabled()) {
        m_state.intScrollRad = 1;
        m_tmrFlyttaScrollbar.setEnabled(true);
    }
}

listdesign::Paging SquadDisplay::paging(int fontSize) const {
    return m_lanesShown ? listdesign::pagingFor(*m_lanesShown)
                        : listdesign::pagingOf(listdesign::forFontSize(fontSize));
}

int SquadDisplay::rowsOnOnePage() const {
    return m_lanesShown ? std::min(listdesign::RowsOnOnePage, *m_lanesShown) : listdesign::RowsOnOnePage;
}
