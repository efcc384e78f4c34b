// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QtGlobal>

class Program;

// Start-up: the folders, the splash and the main window.
namespace Globalt {

// The entry point: sets up the folders, shows the splash and loads the main window, then returns
// to the event loop.
void Main(Program& program);
// Sets the program's folder paths and makes the data folder when it is missing.
void Initiera_sökvägar(Program& program);
// Whether the screen, given in twips, is exactly width × height pixels at 15 twips a pixel.
[[nodiscard]] bool KollaUpplösning(qint32 width, qint32 height, qint64 screenWidthTwips,
                                   qint64 screenHeightTwips);

} // namespace Globalt
