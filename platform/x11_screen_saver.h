// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>

#include <optional>

// The X server's own screen saver and display power saving (DPMS), as on a bare X11 session
// with no desktop to ask: turned off, and put back as they were. The settings belong to the
// server, not to a connection: they stay as set until put back (also when the program is killed).
struct X11SaverSettings {
    int timeout = 0;
    int interval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    // Whether the server has DPMS, and whether it was on.
    bool hasDpms = false;
    bool dpmsWasOn = false;
};

// Turns the saver and DPMS off on the named display (DISPLAY's form, ":0"); the settings as
// they were, or none when the display cannot be opened.
[[nodiscard]] std::optional<X11SaverSettings> x11HoldOffSaver(const QByteArray& display);
// Puts them back.
void x11RestoreSaver(const QByteArray& display, const X11SaverSettings& settings);
