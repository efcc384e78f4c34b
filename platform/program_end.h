// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// Ending the program at once: no further handler runs, no window's closing handler either.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow() = 0;
    // True once endNow was called; only a stand-in ever returns from endNow.
    [[nodiscard]] virtual bool hasEnded() const = 0;
};

// Ends the process on the spot.
class ImmediateExit final : public ProgramEnd {
public:
    [[noreturn]] void endNow() override;
    [[nodiscard]] bool hasEnded() const override { return false; }
};
