// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/platform.h"
#include "platform/program_end.h"
#include "platform/qt_dialogs.h"

// The toolkit's real services together, for a tool that runs a part of the program on its own.
struct RealPlatform {
    RealClock clock;
    RealEventPump pump;
    QtDialogs dialogs;
    ImmediateExit end;
    Platform platform{clock, pump, dialogs, end};
};
