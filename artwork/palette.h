// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QColor>

// The few colours every picture is drawn in.
namespace palette {

inline const QColor Navy(0x1d, 0x3a, 0x6e);
inline const QColor NavyDark(0x12, 0x26, 0x4a);
inline const QColor Blue(0x3d, 0x6b, 0xb3);
inline const QColor ScreenTop(0xff, 0xff, 0xff);
inline const QColor ScreenBottom(0xdc, 0xe4, 0xee);
inline const QColor TargetBlack(0x1a, 0x1a, 0x1a);
inline const QColor TargetWhite(0xfb, 0xfb, 0xf8);
inline const QColor TargetLine(0x55, 0x55, 0x55);
// The red of the top results on the list.
inline const QColor Red(0xd0, 0x10, 0x2a);
inline const QColor ListGrey(0x8a, 0x96, 0xa6);
inline const QColor Steel(0x9a, 0xa4, 0xb0);
inline const QColor SteelDark(0x55, 0x60, 0x6c);
inline const QColor SteelEdge(0x2e, 0x36, 0x40);
// The back colour of the splash window, on which its pictures stand.
inline const QColor SplashBack(212, 208, 200);

} // namespace palette
