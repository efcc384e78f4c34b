// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "settings/setting_keys.h"

#include <QString>

class Settings;

namespace settingsLogic {

inline const QString WaitingText = QStringLiteral("Väntar på svar från Server datorn!");

// Points the INI store at the program's file and reads every key of settingKeys::All, each as
// its declaration says: a font size other than exactly "12" or "10" leaves 12; an interval that
// confirming could not take reads as "30" (intervalFromFile); "Autoanslut" and "Webbvy" are on for
// a number other than 0 and off when missing, so that a file from before them behaves as it did.
// "Webbport" is the web view's port, 8080 when missing or no port; it is only read (set by hand in
// the file).
[[nodiscard]] SettingsValues read(Settings& settings);

// What leaving the interval box leaves in it: a text that is empty or a number below one second
// gives "30", and so does one that is no number at all (only a hand-edited INI file can hold one).
[[nodiscard]] QString intervalAfterLeavingBox(const QString& text);

// What confirming does once the connect is over: the page interval, the font size, the INI file,
// the menu and the display. The keys are written in the order of settingKeys::All, each as its
// declaration says (the switches only when they change, "Webbport" never). Raises RunTimeError for an
// interval that is no number (13) or whose milliseconds do not fit 32 bits (6), before anything
// has changed. An interval below one second is stored and used as "30".
void store(Settings& settings, const SettingsValues& values);

} // namespace settingsLogic
