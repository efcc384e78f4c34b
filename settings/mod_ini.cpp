// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/mod_ini.h"

clsIni& modIni::ini() {
    if (!m_ini) {
        m_ini.emplace();
    }
    return *m_ini;
}
