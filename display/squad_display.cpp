// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/squad_display.h"

#include <utility>

SquadDisplay::SquadDisplay(Platform& platform, DisplayEnvironment& environment)
    : m_platform(platform)
    , m_environment(environment)
    , m_tmrFlyttaScrollbar(platform.clock, DefaultPageMs) {}

void SquadDisplay::setListObserver(std::function<void(bool)> observer) {
    m_listObserver = std::move(observer);
}

void SquadDisplay::listShown(bool rebuilt) const {
    if (m_listObserver) {
        m_listObserver(rebuilt);
    }
}
