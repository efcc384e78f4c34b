// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "settings/cls_ini.h"

#include <optional>

// The module that holds the program's one INI store. The program owns one modIni and hands it to
// the windows that need it; the store comes into being at its first use and lives as long as the
// modIni, so that a test that makes its own modIni starts with no store at all.
class modIni {
public:
    // The shared store, made on the first call.
    [[nodiscard]] clsIni& ini();

private:
    std::optional<clsIni> m_ini;
};
