// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

class Program;

// The main window "Kvalnet Klient": its Load and Activate events, the splash timer and the four
// menu commands. The frame window around it calls these and does what they ask of it through
// the program's WindowSystem.
class MDIfrmHuvudmeny {
public:
    // Where the first activation and the menu place the settings window, in twips.
    static constexpr int SettingsLeft = 10;
    static constexpr int SettingsTop = 10;
    static constexpr int SettingsWidth = 3870;
    static constexpr int SettingsHeight = 5595;
    // The main window's size on a screen that is not 800 x 600 pixels, in twips.
    static constexpr int NormalWidth = 12120;
    static constexpr int NormalHeight = 8700;

    explicit MDIfrmHuvudmeny(Program& program);
    ~MDIfrmHuvudmeny();
    MDIfrmHuvudmeny(const MDIfrmHuvudmeny&) = delete;
    MDIfrmHuvudmeny& operator=(const MDIfrmHuvudmeny&) = delete;

    // Events.
    void Load();
    void Activate();
    void tmrSplash_Timer();

    // Menu commands.
    void mnuInställningar_Click();
    void mnuAvsluta_Click();
    void mnuInnehall_Click();
    void mnuOm_Click();

    // The help file below a program folder, as the program names it.
    [[nodiscard]] static QString helpFilePath(const QString& programFolder);
    [[nodiscard]] static QString missingHelpText(const QString& path);
    [[nodiscard]] static QString helpTitle();

private:
    void placeSettings();

    Program& m_program;
    bool m_loaded = false;
    bool m_activated = false;
};
