// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/competition_state.h"
#include "display/display_environment.h"
#include "display/hall_options.h"
#include "display/list_scale.h"
#include "display/page_turning.h"
#include "model/shown_list.h"
#include "platform/platform.h"
#include "platform/timer.h"

#include <optional>

// The spectator display as the program keeps it for the whole run: the competition on screen
// and the main window's page timer, around the display window that comes and goes.
class SpectatorDisplay {
public:
    SpectatorDisplay(Platform& platform, DisplayEnvironment& environment);
    SpectatorDisplay(const SpectatorDisplay&) = delete;
    SpectatorDisplay& operator=(const SpectatorDisplay&) = delete;

    [[nodiscard]] const CompetitionState& state() const { return m_state; }
    [[nodiscard]] CompetitionState& state() { return m_state; }
    // The main window's tmrFlyttaScrollbar: turns the pages of a long list.
    [[nodiscard]] Timer& tmrFlyttaScrollbar() { return m_tmrFlyttaScrollbar; }

    [[nodiscard]] Platform& platform() { return m_platform; }
    [[nodiscard]] DisplayEnvironment& environment() { return m_environment; }

    // The lanes a page of the window shows, where they are not the layout's page of the font size
    // (a larger screen's filled height, a chosen number of lanes, a window too low for the layout's
    // page); none where the window shows the layout's page. rowCount is the list's length now: a
    // list that the new page no longer holds starts turning its pages from the top.
    void setLanesShown(std::optional<int> lanes, int rowCount);
    [[nodiscard]] std::optional<int> lanesShown() const { return m_lanesShown; }
    // The page timer's arithmetic: the page the window shows, or the layout's for fontSize.
    [[nodiscard]] listdesign::Paging paging(int fontSize) const;
    // More rows than this start the page timer: the layout's figure, or a page of fewer lanes.
    [[nodiscard]] int rowsOnOnePage() const;

    // How the hall wants its big screen; the display window follows them when it is next shown.
    [[nodiscard]] const HallOptions& hallOptions() const { return m_hallOptions; }
    void setHallOptions(const HallOptions& options) { m_hallOptions = options; }

    // The settings have changed the list's look: the next refresh builds the columns anew.
    void rebuildAtNextRefresh() { m_state.blnNyttRutnät = true; }

    // The list on screen and its news: each list a refresh puts on screen, each page turned.
    [[nodiscard]] const model::ShownList& shownList() const { return m_shown; }
    [[nodiscard]] model::ShownList& shownList() { return m_shown; }
    // A refresh has put the list on screen: rebuilt, or updated in place.
    void listShown(bool rebuilt);
    // A tick of the page timer on the display window's grid: the next page, and its news.
    void turnPage(Grid& grid);

private:
    [[nodiscard]] PagePosition pageOnScreen() const;

    Platform& m_platform;
    DisplayEnvironment& m_environment;
    CompetitionState m_state;
    // Its interval is the settings' page interval, which every fill sets before it starts the timer.
    Timer m_tmrFlyttaScrollbar;
    std::optional<int> m_lanesShown;
    HallOptions m_hallOptions;
    model::ShownList m_shown;
};
