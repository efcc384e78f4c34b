// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/list_scale.h"
#include "model/big_screen_limits.h"

#include <QString>

// How the hall wants its big screen: the lanes a page holds, the margin for a television that
// overscans, the phones' QR code and the sponsors' slides. The defaults change nothing on the
// layout's own screen.
struct HallOptions {
    // As many lanes as fit, or a number chosen for the distance of the farthest seats.
    PageLanes lanes{PageLanes::Kind::AllThatFit, 0};
    // In full screen, this share of the screen's width and height stays free at each edge.
    int marginPercent = 0;
    // In full screen with the web view on, the QR code of the spectators' page in the corner.
    bool phoneCodeShown = true;
    // In full screen, the pictures of this folder between the rounds of pages.
    bool slidesOn = false;
    QString slidesFolder;
    int slideSeconds = bigScreen::DefaultSlideSeconds;
    int slideEveryRounds = bigScreen::DefaultSlideRounds;

    static constexpr int FewestLanes = bigScreen::FewestLanes;
    static constexpr int MostLanes = bigScreen::MostLanes;
    static constexpr int MostMarginPercent = bigScreen::MostMarginPercent;
};
