// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// The hall's options for its big screen, their limits and defaults: what the settings store and
// the display shows take them from here.
namespace bigScreen {

inline constexpr int FewestLanes = 5;
inline constexpr int MostLanes = 25;
inline constexpr int MostMarginPercent = 10;
inline constexpr int DefaultSlideSeconds = 8;
inline constexpr int DefaultSlideRounds = 1;

} // namespace bigScreen
