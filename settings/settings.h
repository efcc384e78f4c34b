// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/platform.h"
#include "settings/mod_ini.h"
#include "settings/setting_keys.h"
#include "settings/settings_host.h"
#include "settings/settings_state.h"

#include <QLoggingCategory>

// The settings as the program keeps them for the whole run: the INI store and the two list
// settings, around the settings window that is loaded anew at each opening.
class Settings {
public:
    Settings(Platform& platform, SettingsHost& host)
        : m_platform(platform)
        , m_host(host) {}
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    [[nodiscard]] const SettingsState& state() const { return m_state; }
    [[nodiscard]] SettingsState& state() { return m_state; }
    [[nodiscard]] modIni& ini() { return m_ini; }
    // The values as the settings last read or stored them: what a switch is compared with before
    // it is written, and what the window carries through for the keys it does not show.
    [[nodiscard]] const SettingsValues& stored() const { return m_stored; }
    void setStored(const SettingsValues& values) { m_stored = values; }
    [[nodiscard]] Platform& platform() { return m_platform; }
    [[nodiscard]] SettingsHost& host() { return m_host; }

private:
    Platform& m_platform;
    SettingsHost& m_host;
    SettingsState m_state;
    SettingsValues m_stored;
    modIni m_ini;
};

// The settings' events for the journal: what was stored.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
