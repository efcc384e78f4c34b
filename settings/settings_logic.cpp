// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/settings_logic.h"

#include "platform/number_conversion.h"
#include "platform/run_time_error.h"
#include "settings/settings.h"

namespace {

const QString SectionTider = QStringLiteral("Tider");
const QString KeySkjutlagslista = QStringLiteral("Skjutlagslista");
const QString SectionServer = QStringLiteral("Server");
const QString KeyRemoteDatornamn = QStringLiteral("RemoteDatornamn");
const QString SectionTeckensnitt = QStringLiteral("Teckensnitt");
const QString KeyStorlek = QStringLiteral("Storlek");
const QString Storlek12 = QStringLiteral("12");
const QString Storlek10 = QStringLiteral("10");
const QString KeyAutoanslut = QStringLiteral("Autoanslut");
const QString KeyWebbvy = QStringLiteral("Webbvy");
const QString KeyWebbport = QStringLiteral("Webbport");
constexpr quint16 DefaultWebPort = 8080;

bool readSwitch(clsIni& ini, const QString& key) {
    const std::optional<double> value =
        textToNumber(ini.GetKeyValue(SectionServer, key, QStringLiteral("0")));
    return value && *value != 0.0;
}

// A port from 1 to 65535, written as a whole number; anything else is the default.
quint16 readPort(clsIni& ini, const QString& key) {
    bool isNumber = false;
    const uint port = ini.GetKeyValue(SectionServer, key, QString()).trimmed().toUInt(&isNumber);
    return isNumber && port >= 1 && port <= 65535 ? quint16(port) : DefaultWebPort;
}

// Writes a switch only when it changes: a file that never had the key keeps its bytes.
void writeSwitch(clsIni& ini, const QString& key, bool stored, bool value) {
    if (value != stored) {
        ini.WriteKey(SectionServer, key, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

} // namespace

Q_LOGGING_CATEGORY(lcSettings, "kvalvy.settings", QtInfoMsg)

namespace settingsLogic {

SettingsValues read(Settings& settings) {
    clsIni& ini = settings.ini().ini();
    ini.setPath(settings.host().strDataMapp() + QStringLiteral("/Kvalvy.ini"));
    SettingsValues values;
    values.pageSeconds = intervalFromFile(ini.GetKeyValue(SectionTider, KeySkjutlagslista, DefaultInterval));
    values.serverName = ini.GetKeyValue(SectionServer, KeyRemoteDatornamn, QString());
    values.fontSize12 = ini.GetKeyValue(SectionTeckensnitt, KeyStorlek, Storlek12) != Storlek10;
    values.autoConnect = readSwitch(ini, KeyAutoanslut);
    values.webView = readSwitch(ini, KeyWebbvy);
    settings.state().autoConnect = values.autoConnect;
    settings.state().webView = values.webView;
    settings.state().webPort = readPort(ini, KeyWebbport);
    settings.host().webViewSettingsChanged();
    return values;
}

QString intervalAfterLeavingBox(const QString& text) {
    if (!textToNumber(text)) {
        return DefaultInterval;
    }
    return intervalAtLeastOneSecond(text);
}

QString intervalAtLeastOneSecond(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (seconds && *seconds < 1.0) {
        return DefaultInterval;
    }
    return text;
}

QString intervalFromFile(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (!seconds) {
        return DefaultInterval;
    }
    try {
        (void)toInt32(*seconds * 1000.0);
    } catch (const RunTimeError&) {
        return DefaultInterval;
    }
    return intervalAtLeastOneSecond(text);
}

void store(Settings& settings, const SettingsValues& stated) {
    SettingsValues values = stated;
    values.pageSeconds = intervalAtLeastOneSecond(values.pageSeconds);
    SettingsState& state = settings.state();
    SettingsHost& host = settings.host();
    state.lngBytIntervall = toInt32(toDouble(values.pageSeconds.trimmed()) * 1000.0);
    host.pageIntervalChanged(state.lngBytIntervall);

    clsIni& ini = settings.ini().ini();
    state.intTeckenStorlek = values.fontSize12 ? 12 : 10;
    ini.WriteKey(SectionTeckensnitt, KeyStorlek, values.fontSize12 ? Storlek12 : Storlek10);
    ini.WriteKey(SectionTider, KeySkjutlagslista, values.pageSeconds);
    ini.WriteKey(SectionServer, KeyRemoteDatornamn, values.serverName);
    writeSwitch(ini, KeyAutoanslut, state.autoConnect, values.autoConnect);
    writeSwitch(ini, KeyWebbvy, state.webView, values.webView);
    state.autoConnect = values.autoConnect;
    state.webView = values.webView;
    host.webViewSettingsChanged();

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
