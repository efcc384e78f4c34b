// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/command_line.h"

#include <QString>
#include <QStringList>

// What a kiosk start (`kvalvy --fullscreen --connect` and the options given with the check)
// would use on this computer, for the operator setting up a hall's screen: the server and port,
// the web view, the display, how the screen saver would be held off, the kiosk's unit and
// autostart entry, the list kept from before. Reads only; starts nothing.
struct KioskCheck {
    QStringList lines;
    // A kiosk start would come up with a server to connect to and a display to show it on.
    bool ready = false;
};

// What the unit's manager says ("enabled", "active", ...), or empty when it cannot be asked.
struct UnitState {
    QString enabled;
    QString active;
};

[[nodiscard]] KioskCheck checkKiosk(const CommandLineOptions& options, const UnitState& unit);
// `systemctl --user` asked about kvalvy-kiosk.service.
[[nodiscard]] UnitState askSystemd();
