// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QImage>

// The window icons, each drawn for one square size in pixels. The drawings are laid out on a
// grid of 48 units; at 16 pixels they use thicker lines and leave out detail.
namespace icons {

// The program: a projection screen with a target on it.
[[nodiscard]] QImage kvalvy(int size);
// The display window: a monitor showing a list with a red result.
[[nodiscard]] QImage skarm(int size);
// The settings window: a gear.
[[nodiscard]] QImage installningar(int size);
// The about window: an "i" in a blue disc.
[[nodiscard]] QImage om(int size);
// The picture of the about window: the target.
[[nodiscard]] QImage kvalvyOm(int size);

} // namespace icons
