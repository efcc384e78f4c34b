#include "settings_steps.h"

#include "app/program.h"
#include "settings/settings_logic.h"

void readSettings(Program& program) {
    (void)settingsLogic::read(program.settings());
}

void storeWebbvy(Program& program, bool on) {
    SettingsValues values = settingsLogic::read(program.settings());
    values.webView = on;
    settingsLogic::store(program.settings(), values);
}
