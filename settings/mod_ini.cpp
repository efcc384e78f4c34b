#include "settings/mod_ini.h"

clsIni& modIni::ini() {
    if (!m_ini) {
        m_ini.emplace();
    }
    return *m_ini;
}
