// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/font_engines.h"

#include <QFont>

void releaseUnusedFontEngines() {
    // The thread's font cache is made again at the next font's use; what it held goes with it,
    // each engine as soon as the last one holding it lets go. A font resolved before asks the
    // new cache: it knows the cache it was resolved in.
    QFont::cleanup();
}
