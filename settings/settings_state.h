#pragma once

#include <QtGlobal>

// The two list settings as the operator last confirmed them. Written by the settings alone.
struct SettingsState {
    // The list's font size, 12 or 10; 12 until the operator confirms the settings.
    qint16 intTeckenStorlek = 12;
    // The page interval in milliseconds; 30 s until the operator confirms the settings.
    qint32 lngBytIntervall = 30000;
};
