// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// A program that loses a block of memory and then ends as the program ends, through _Exit: with
// KVALVY_LEAK_CHECK set, LeakSanitizer must still find the block and fail the run.

#include "platform/program_end.h"

#include <cstdio>

namespace {

[[gnu::noinline]] void loseMemory() {
    auto* lost = new char[4096];
    lost[0] = 1;
    std::printf("lost a block at %p\n", static_cast<void*>(lost));
}

} // namespace

int main() {
    loseMemory();
    ImmediateExit end;
    end.endNow();
}
