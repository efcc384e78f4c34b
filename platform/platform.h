// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

class Clock;
class EventPump;
class Dialogs;
class ProgramEnd;

// The toolkit services the program's logic uses. The program hands it real ones; a test hands
// it a virtual clock, a recording dialog stand-in and an end that only takes note.
struct Platform {
    Clock& clock;
    EventPump& pump;
    Dialogs& dialogs;
    ProgramEnd& end;
};
