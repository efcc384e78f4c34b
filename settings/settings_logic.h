#pragma once

#include <QString>

class Settings;

// The three settings as the settings window shows them and stores them: the texts as they stand
// in the boxes, blanks included, and the font size chosen.
struct Inställningar {
    QString skjutlagSekunder;
    QString remoteDatornamn;
    bool storlek12 = true;
};

namespace inställningar {

inline const QString WaitingText = QStringLiteral("Väntar på svar från Server datorn!");
inline const QString DefaultInterval = QStringLiteral("30");

// Points the INI store at the program's file and reads the three settings. A font size other
// than exactly "12" or "10" leaves 12.
[[nodiscard]] Inställningar läs(Settings& settings);

// What leaving the interval box leaves in it: a text that is empty or a number equal to 0 gives
// "30", and so does one that is no number at all (only a hand-edited INI file can hold one).
[[nodiscard]] QString intervallEfterLämnadRuta(const QString& text);

// What confirming does once the connect is over: the page interval, the font size, the INI file,
// the menu and the display. Raises RunTimeError for an interval that is no number (13) or whose
// milliseconds do not fit 32 bits (6), before anything has changed.
void spara(Settings& settings, const Inställningar& values);

} // namespace inställningar
