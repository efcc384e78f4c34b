// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/big_screen_limits.h"
#include <QString>
#include <QtGlobal>

// The hall's options for its big screen (section "Storskärm" of the INI file). The defaults change
// nothing on the layout's own screen.
struct HallSettings {
    // Lanes a page: 0 for as many as fit ("Alla som får plats"), or 5 to 25 ("BanorPerSida").
    int lanesPerPage = 0;
    // In full screen, the share of each edge kept free, 0 to 10 per cent ("Marginal").
    int marginPercent = 0;
    // In full screen with the web view on, the phones' QR code on the screen ("QRKod").
    bool phoneCode = true;
    // In full screen, the sponsors' pictures between the rounds of pages ("Sponsorbilder",
    // "Sponsormapp"), each for slideSeconds ("Sponsorsekunder") after every slideRounds full rounds
    // ("Sponsorvarv").
    bool slides = false;
    QString slidesFolder;
    int slideSeconds = bigScreen::DefaultSlideSeconds;
    int slideRounds = bigScreen::DefaultSlideRounds;

    static constexpr int FewestLanes = bigScreen::FewestLanes;
    static constexpr int MostLanes = bigScreen::MostLanes;
    static constexpr int MostMarginPercent = bigScreen::MostMarginPercent;
    static constexpr int MostSlideSeconds = 600;
    static constexpr int MostSlideRounds = 100;
    friend bool operator==(const HallSettings&, const HallSettings&) = default;
};

namespace settingKeys {
// The page interval until the operator confirms, and what an interval that could never turn a
// page is taken as.
inline constexpr int DefaultPageSeconds = 30;
// The web view's port when the INI file names none.
inline constexpr quint16 DefaultWebPort = 8080;
} // namespace settingKeys

// The settings as the operator last confirmed them (or as the INI file held them when the settings
// window last read it). Written by the settings alone.
struct SettingsState {
    // The list's font size, 12 or 10; 12 until the operator confirms the settings.
    qint16 intTeckenStorlek = 12;
    // The page interval in milliseconds; 30 s until the operator confirms the settings.
    qint32 lngBytIntervall = settingKeys::DefaultPageSeconds * 1000;
    // Connect at start, with no click ("Autoanslut" in section Server).
    bool autoConnect = false;
    // Serve the list to browsers ("Webbvy" in section Server), on this TCP port ("Webbport").
    bool webView = false;
    quint16 webPort = settingKeys::DefaultWebPort;
    // The hall's big-screen settings; the display follows them.
    HallSettings hall;
};
