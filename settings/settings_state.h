// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QtGlobal>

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
};
