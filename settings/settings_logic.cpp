#include "settings/settings_logic.h"

#include "app/program.h"
#include "app/window_system.h"
#include "platform/number_conversion.h"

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

namespace inställningar {

Inställningar läs(Program& program) {
    clsIni& ini = program.ini.ini();
    ini.setPath(program.state.strDataMapp + QStringLiteral("/Kvalvy.ini"));
    Inställningar values;
    values.skjutlagSekunder =
        intervallMinstEnSekund(ini.GetKeyValue(SectionTider, KeySkjutlagslista, DefaultInterval));
    values.remoteDatornamn = ini.GetKeyValue(SectionServer, KeyRemoteDatornamn, QString());
    values.storlek12 = ini.GetKeyValue(SectionTeckensnitt, KeyStorlek, Storlek12) != Storlek10;
    return values;
}

QString intervallEfterLämnadRuta(const QString& text) {
    if (!textToNumber(text)) {
        return DefaultInterval;
    }
    return intervallMinstEnSekund(text);
}

QString intervallMinstEnSekund(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (seconds && *seconds < 1.0) {
        return DefaultInterval;
    }
    return text;
}

void spara(Program& program, const Inställningar& stated) {
    Inställningar values = stated;
    values.skjutlagSekunder = intervallMinstEnSekund(values.skjutlagSekunder);
    SharedState& state = program.state;
    state.lngBytIntervall = toInt32(toDouble(values.skjutlagSekunder.trimmed()) * 1000.0);
    program.tmrFlyttaScrollbar.setInterval(state.lngBytIntervall);

    clsIni& ini = program.ini.ini();
    state.intTeckenStorlek = values.storlek12 ? 12 : 10;
    ini.WriteKey(SectionTeckensnitt, KeyStorlek, values.storlek12 ? Storlek12 : Storlek10);
    ini.WriteKey(SectionTider, KeySkjutlagslista, values.skjutlagSekunder);
    ini.WriteKey(SectionServer, KeyRemoteDatornamn, values.remoteDatornamn);

    program.windows().enableSettingsMenu();
    if (!state.blnTimeoutTCP) {
        // The display's next refresh builds its columns anew, in the font size just chosen.
        state.blnNyttRutnät = true;
        program.windows().showDisplay();
    }
    state.blnTimeoutTCP = false;
}

} // namespace inställningar
