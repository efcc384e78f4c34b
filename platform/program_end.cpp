// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define KVALVY_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVALVY_LEAK_SANITIZER 1
#endif
#endif

#ifdef KVALVY_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// _Exit runs no exit handlers, LeakSanitizer's among them. In a sanitizer build, with
// KVALVY_LEAK_CHECK set, the leak check runs here instead: a leak ends the process with
// LeakSanitizer's exit code and its report.
void leakCheckOnRequest() {
#ifdef KVALVY_LEAK_SANITIZER
    const char* wanted = std::getenv("KVALVY_LEAK_CHECK");
    if (wanted != nullptr && *wanted != '\0' && *wanted != '0') {
        __lsan_do_leak_check();
    }
#endif
}

} // namespace

void ImmediateExit::end(ExitStatus status) {
    if (beforeEnd) {
        beforeEnd();
    }
    std::fflush(nullptr);
    leakCheckOnRequest();
    std::_Exit(static_cast<int>(status));
}
