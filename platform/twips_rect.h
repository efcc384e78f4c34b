// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/twips.h"

#include <QPoint>
#include <QRect>

// A place and size of the design, in twips, as pixels.
[[nodiscard]] inline QRect twipsRect(int left, int top, int width, int height) {
    return {twips::toPixels(left), twips::toPixels(top), twips::toPixels(width), twips::toPixels(height)};
}
[[nodiscard]] inline QPoint twipsPoint(int left, int top) {
    return {twips::toPixels(left), twips::toPixels(top)};
}
