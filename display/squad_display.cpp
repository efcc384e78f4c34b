// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/squad_display.h"

#include <algorithm>
#include <utility>

SpectatorDisplay::SpectatorDisplay(Platform& platform, DisplayEnvironment& environment)
    : m_platform(platform)
    , m_environment(environment)
    , m_tmrFlyttaScrollbar(platform.clock, 0) {}

void SpectatorDisplay::setListObserver(std::function<void(bool)> observer) {
    m_listObserver = std::move(observer);
}

void SpectatorDisplay::listShown(bool rebuilt) const {
    if (m_listObserver) {
        m_listObserver(rebuilt);
    }
}

void SpectatorDisplay::setLanesShown(std::optional<int> lanes, int rowCount) {
    if (lanes == m_lanesShown) {
        return;
    }
    m_lanesShown = lanes;
    if (m_lanesShown && rowCount > rowsOnOnePage() && !m_tmrFlyttaScrollbar.Enabled()) {
        m_state.intScrollRad = 1;
        m_tmrFlyttaScrollbar.setEnabled(true);
    }
}

listdesign::Paging SpectatorDisplay::paging(int fontSize) const {
    return m_lanesShown ? listdesign::pagingFor(*m_lanesShown)
                        : listdesign::pagingOf(listdesign::forFontSize(fontSize));
}

int SpectatorDisplay::rowsOnOnePage() const {
    return m_lanesShown ? std::min(listdesign::RowsOnOnePage, *m_lanesShown) : listdesign::RowsOnOnePage;
}
