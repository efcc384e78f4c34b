// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <functional>

// How the program ends, as its exit status tells a service manager or a script. The manual page
// lists them; systemd starts the kiosk again after every status but Ended.
enum class ExitStatus : int {
    // "Avsluta", closing the main window, --help and --version.
    Ended = 0,
    // A failure that the program reported in a box before it ended: one inside the settings
    // window's confirmation, or one of the fatal start-up failures.
    Failed = 1,
    // A wrong option or value on the command line; nothing was started.
    WrongOption = 2,
    // No display to open a window on (no DISPLAY or WAYLAND_DISPLAY, or one that cannot be opened).
    NoDisplay = 3,
    // --kiosk-check: a kiosk start would have no server to connect to.
    KioskNotReady = 4,
};

// Ending the program at once: no further handler runs, no window's closing handler either.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    // The operator ended the program.
    void endNow() { end(ExitStatus::Ended); }
    // The program ends on a failure it has reported.
    void endAfterFailure() { end(ExitStatus::Failed); }
    virtual void end(ExitStatus status) = 0;
    // True once the program was ended; only a stand-in ever returns from end.
    [[nodiscard]] virtual bool hasEnded() const = 0;

    // What must still be put back outside the program as it ends (the X server's screen saver);
    // no window's handler.
    std::function<void()> beforeEnd;
};

// Ends the process on the spot.
class ImmediateExit final : public ProgramEnd {
public:
    [[noreturn]] void end(ExitStatus status) override;
    [[nodiscard]] bool hasEnded() const override { return false; }
};
