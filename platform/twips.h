// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// Sizes and places of the windows are given in twips (1/1440 inch) and pixels. Every conversion
// goes through here: 15 twips a pixel at 96 DPI.
namespace twips {
inline constexpr int PerPixel = 15;
[[nodiscard]] constexpr int toPixels(int twips) {
    return twips / PerPixel;
}
[[nodiscard]] constexpr int fromPixels(int pixels) {
    return pixels * PerPixel;
}
} // namespace twips
