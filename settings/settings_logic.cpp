// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/settings_logic.h"

#include "platform/number_conversion.h"
#include "settings/settings.h"

using settingKeys::intervalAtLeastOneSecond;
using settingKeys::Written;

namespace {

// The fields of SettingsState that follow the file take the values read or stored.
void follow(SettingsState& state, const SettingsValues& values) {
    settingKeys::forEachKey([&](const auto& key) {
        if (key.follows) {
            state.*key.follows = values.*key.value;
        }
    });
}

} // namespace

Q_LOGGING_CATEGORY(lcSettings, "kvalvy.settings", QtInfoMsg)

namespace settingsLogic {

SettingsValues read(Settings& settings) {
    clsIni& ini = settings.ini().ini();
    ini.setPath(settings.host().strDataMapp() + QStringLiteral("/Kvalvy.ini"));
    SettingsValues values;
    settingKeys::forEachKey([&](const auto& key) {
        values.*key.value = key.fromText(ini.GetKeyValue(key.section, key.key, key.defaultText));
    });
    follow(settings.state(), values);
    settings.state().hall = values;
    settings.setStored(values);
    settings.host().webViewSettingsChanged();
    settings.host().hallSettingsChanged();
    return values;
}

QString intervalAfterLeavingBox(const QString& text) {
    if (!textToNumber(text)) {
        return settingKeys::DefaultPageSecondsText;
    }
    return intervalAtLeastOneSecond(text);
}

void store(Settings& settings, const SettingsValues& stated) {
    const SettingsValues& before = settings.stored();
    SettingsValues values = stated;
    settingKeys::forEachKey([&](const auto& key) {
        if (key.written == Written::Never) {
            values.*key.value = before.*key.value;
        } else if (key.normalise) {
            values.*key.value = key.normalise(values.*key.value);
        }
    });
    SettingsState& state = settings.state();
    SettingsHost& host = settings.host();
    state.lngBytIntervall = toInt32(toDouble(values.pageSeconds.trimmed()) * 1000.0);
    host.pageIntervalChanged(state.lngBytIntervall);

    clsIni& ini = settings.ini().ini();
    state.intTeckenStorlek = values.fontSize12 ? 12 : 10;
    settingKeys::forEachKey([&](const auto& key) {
        const bool write = key.written == Written::Always ||
                           (key.written == Written::WhenChanged && values.*key.value != before.*key.value);
        if (write) {
            ini.WriteKey(key.section, key.key, key.toText(values.*key.value));
        }
    });
    follow(state, values);
    state.hall = values;
    settings.setStored(values);
    host.webViewSettingsChanged();
    host.hallSettingsChanged();

    qCInfo(lcSettings) << "stored: page interval" << state.lngBytIntervall << "ms, font size"
                       << state.intTeckenStorlek << "server" << values.serverName;

    host.enableSettingsMenu();
    if (!host.timedOut()) {
        // The display's next refresh builds its columns anew, in the font size just chosen.
        host.rebuildAndShowDisplay();
    }
    host.attemptSettled();
}

} // namespace settingsLogic
