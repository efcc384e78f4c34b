// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/squad_display.h"

SquadDisplay::SquadDisplay(Platform& platform, DisplayEnvironment& environment)
    : m_platform(platform)
    , m_environment(environment)
    , m_tmrFlyttaScrollbar(platform.clock, DefaultPageMs) {}

PagePosition SquadDisplay::pageOnScreen() const {
    return pagePosition(m_state.intScrollRad, static_cast<int>(m_shown.list().rows.size()),
                        m_environment.intTeckenStorlek());
}

void SquadDisplay::listShown(bool rebuilt) {
    const PagePosition page = pageOnScreen();
    m_shown.tellListShown(rebuilt, page.page, page.pages);
}

void SquadDisplay::pageShown() {
    const PagePosition page = pageOnScreen();
    m_shown.tellPageShown(page.page, page.pages);
}
