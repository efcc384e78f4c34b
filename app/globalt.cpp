// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/globalt.h"

#include "app/app_log.h"
#include "app/file_functions.h"
#include "app/program.h"
#include "app/window_system.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/program_end.h"
#include "platform/run_time_error.h"
#include "platform/twips.h"

namespace Globalt {

namespace {

const QString CrLf = QStringLiteral("\r\n");

QString pathsFailureText(qint32 number, const QString& text, const QString& consequence) {
    return QStringLiteral("modGlobalt, Initiera_sökvägar: ") + CrLf + QString::number(number) +
           QStringLiteral(", ") + text + CrLf + CrLf + consequence;
}

void yieldTimes(Program& program, int times) {
    for (int i = 0; i < times; ++i) {
        program.platform().pump.yield();
    }
}

// The data folder, made when it is missing. False when it could not be made; the reason in
// number and text.
bool ensureDataFolder(const QString& path, qint32& number, QString& text) {
    if (modFileFunctions::FolderExists(path)) {
        return true;
    }
    return modFileFunctions::CreateFolder(path, number, text);
}

} // namespace

void Initiera_sökvägar(Program& program) {
    AppState& state = program.appState();
    Dialogs& dialogs = program.platform().dialogs;
    const QString title = QStringLiteral("Felaktiga sökvägar");
    try {
        state.strAppSökväg = program.identity().programFolder;
        const QString base = modFileFunctions::GetAppDataPath(program);
        if (program.platform().end.hasEnded()) {
            return;
        }
        state.strDataMapp = base + QLatin1Char('/') + state.strAppTitel;
        qint32 number = 0;
        QString text;
        if (!ensureDataFolder(state.strDataMapp, number, text)) {
            // Start-up goes on; nothing the operator sets can be kept.
            qCInfo(lcApp) << "data folder" << state.strDataMapp << "not made:" << number << text;
            dialogs.messageBox(
                pathsFailureText(number, text, QStringLiteral("Inga inställningar kommer att sparas!")),
                title, MsgIcon::Critical);
        }
        state.strHjälpMapp = state.strAppSökväg + QStringLiteral("/Hjälp");
        state.helpFile = state.strHjälpMapp + QStringLiteral("/Kvalvy.html");
        state.strIkonMapp = state.strAppSökväg + QStringLiteral("/Grafik/Ikoner");
    } catch (const RunTimeError& error) {
        qCInfo(lcApp) << "folders not set:" << error.number() << error.description();
        dialogs.messageBox(pathsFailureText(error.number(), error.description(),
                                            QStringLiteral("Programmer kommer att avslutas!")),
                           title, MsgIcon::Critical);
        program.platform().end.endAfterFailure();
    }
}

void Main(Program& program) {
    program.appState().strAppTitel = program.identity().title;
    Initiera_sökvägar(program);
    if (program.platform().end.hasEnded()) {
        return;
    }
    qCInfo(lcApp) << "started, data folder" << program.appState().strDataMapp;
    WindowSystem& windows = program.windows();
    windows.loadSplash();
    yieldTimes(program, 3);
    windows.showSplash();
    yieldTimes(program, 3);
    windows.loadMainWindow();
}

bool KollaUpplösning(qint32 width, qint32 height, qint64 screenWidthTwips, qint64 screenHeightTwips) {
    qint32 widthTwips = 0;
    qint32 heightTwips = 0;
    if (qMulOverflow(width, static_cast<qint32>(twips::PerPixel), &widthTwips) ||
        qMulOverflow(height, static_cast<qint32>(twips::PerPixel), &heightTwips)) {
        throw RunTimeError::overflow();
    }
    if (screenWidthTwips != widthTwips) {
        return false;
    }
    return screenHeightTwips == heightTwips;
}

} // namespace Globalt
