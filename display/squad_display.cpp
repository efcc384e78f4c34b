// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/squad_display.h"

#include <algorithm>

SpectatorDisplay::SpectatorDisplay(Platform& platform, DisplayEnvironment& environment)
    : m_platform(platform)
    , m_environment(environment)
    , m_tmrFlyttaScrollbar(platform.clock, 0) {}

PagePosition SpectatorDisplay::pageOnScreen() const {
    return pagePosition(m_state.intScrollRad, static_cast<int>(m_shown.list().rows.size()),
                        paging(m_environment.intTeckenStorlek()));
}

void SpectatorDisplay::listShown(bool rebuilt) {
    const PagePosition page = pageOnScreen();
    m_shown.tellListShown(rebuilt, page.page, page.pages);
}

void SpectatorDisplay::turnPage(Grid& grid) {
    scrollToNextPage(m_state, paging(m_environment.intTeckenStorlek()), grid);
    const PagePosition page = pageOnScreen();
    m_shown.tellPageShown(page.page, page.pages);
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
