// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QImage>

// The three pictures of the splash window, drawn on its back colour at the sizes the window
// gives them. Where they overlap in the window (the version text over the logo's upper right
// corner, the logo's lower edge over the line below it, the fixed text line over the
// projector's lower right part) each leaves its part empty.
namespace splash {

// 261 x 71: a target and the name "Kvalvy".
[[nodiscard]] QImage logo();
// 200 x 28: the line under the name.
[[nodiscard]] QImage os();
// 249 x 115: a projector throwing its light on a screen with a target.
[[nodiscard]] QImage projector();

} // namespace splash
