// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// The application's title and the folders set at start-up, written by the start-up alone.
struct AppState {
    QString strAppTitel;
    QString strAppSökväg;
    QString strDataMapp;
    QString strHjälpMapp;
    QString strIkonMapp;
    // The application's help-file setting.
    QString helpFile;
};
