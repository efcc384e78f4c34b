// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

class Settings;

// The settings as the settings window shows them and stores them: the texts as they stand in the
// boxes, blanks included, the font size chosen and the two check boxes.
struct SettingsValues {
    QString pageSeconds;
    QString serverName;
    bool fontSize12 = true;
    bool autoConnect = false;
    bool webView = false;
};

namespace settingsLogic {

inline const QString WaitingText = QStringLiteral("Väntar på svar från Server datorn!");
inline const QString DefaultInterval = QStringLiteral("30");

// Points the INI store at the program's file and reads the settings. A font size other than
// exactly "12" or "10" leaves 12; an interval that confirming could not take reads as "30" (see
// intervalFromFile); "Autoanslut" and
// "Webbvy" are on for a number other than 0 and off when missing, so that a file from before them
// behaves as it did. "Webbport" is the web view's port, 8080 when missing or no port; it is
// only read (set by hand in the file).
[[nodiscard]] SettingsValues read(Settings& settings);

// What leaving the interval box leaves in it: a text that is empty or a number below one second
// gives "30", and so does one that is no number at all (only a hand-edited INI file can hold one).
[[nodiscard]] QString intervalAfterLeavingBox(const QString& text);

// An interval below one second, from the INI file or however it reached the box, would never let
// a long list turn its pages: it is taken as "30", the box's own rule. Every other text, a blank
// or one that is no number included, stays as it stands.
[[nodiscard]] QString intervalAtLeastOneSecond(const QString& text);

// The interval as the INI file gives it to the box. Only a hand edit can put a text there that
// confirming could not take: empty or blanks, no number, below one second, or milliseconds
// beyond 32 bits. Each reads as "30", as leaving the box treats "" and 0, so that an unattended
// start (--connect, "Autoanslut") never ends on a box for it. Every other text stays as it stands.
[[nodiscard]] QString intervalFromFile(const QString& text);

// What confirming does once the connect is over: the page interval, the font size, the INI file,
// the menu and the display. "Autoanslut" and "Webbvy" are written only when they change, so that
// the file of an operator who never touches them stays as it was. Raises RunTimeError for an
// interval that is no number (13) or whose milliseconds do not fit 32 bits (6), before anything
// has changed. An interval below one second is stored and used as "30".
void store(Settings& settings, const SettingsValues& values);

} // namespace settingsLogic
