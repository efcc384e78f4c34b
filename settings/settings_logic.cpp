#include "settings/settings_logic.h"

#include "platform/number_conversion.h"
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

} // namespace

Q_LOGGING_CATEGORY(lcSettings, "kvalvy.settings", QtInfoMsg)

namespace inställningar {

Inställningar läs(Settings& settings) {
    clsIni& ini = settings.ini().ini();
    ini.setPath(settings.host().strDataMapp() + QStringLiteral("/Kvalvy.ini"));
    Inställningar values;
    values.skjutlagSekunder = ini.GetKeyValue(SectionTider, KeySkjutlagslista, DefaultInterval);
    values.remoteDatornamn = ini.GetKeyValue(SectionServer, KeyRemoteDatornamn, QString());
    values.storlek12 = ini.GetKeyValue(SectionTeckensnitt, KeyStorlek, Storlek12) != Storlek10;
    return values;
}

QString intervallEfterLämnadRuta(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (!seconds || *seconds == 0.0) {
        return DefaultInterval;
    }
    return text;
}

void spara(Settings& settings, const Inställningar& values) {
    SettingsState& state = settings.state();
    SettingsHost& host = settings.host();
    state.lngBytIntervall = toInt32(toDouble(values.skjutlagSekunder.trimmed()) * 1000.0);
    host.pageIntervalChanged(state.lngBytIntervall);

    clsIni& ini = settings.ini().ini();
    state.intTeckenStorlek = values.storlek12 ? 12 : 10;
    ini.WriteKey(SectionTeckensnitt, KeyStorlek, values.storlek12 ? Storlek12 : Storlek10);
    ini.WriteKey(SectionTider, KeySkjutlagslista, values.skjutlagSekunder);
    ini.WriteKey(SectionServer, KeyRemoteDatornamn, values.remoteDatornamn);

    qCInfo(lcSettings) << "stored: page interval" << state.lngBytIntervall << "ms, font size"
                       << state.intTeckenStorlek << "server" << values.remoteDatornamn;

    host.enableSettingsMenu();
    if (!host.timedOut()) {
        // The display's next refresh builds its columns anew, in the font size just chosen.
        host.rebuildAndShowDisplay();
    }
    host.attemptSettled();
}

} // namespace inställningar
