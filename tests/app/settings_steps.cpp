#include "settings_steps.h"

#include "app/program.h"
#include "settings/settings_logic.h"

void readSettings(Program& program) {
    (void)inställningar::läs(program.settings());
}

void storeWebbvy(Program& program, bool on) {
    Inställningar values = inställningar::läs(program.settings());
    values.webbvy = on;
    inställningar::spara(program.settings(), values);
}
