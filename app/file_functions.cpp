// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/file_functions.h"

#include "app/program.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/program_end.h"

namespace modFileFunctions {

QString GetAppDataPath(Program& program) {
    QString path;
    const qint64 result = folders::commonAppDataFolder(path);
    if (result == folders::FolderFound) {
        return path;
    }
    QString text;
    if (result == folders::FolderMissing) {
        text = QStringLiteral("modFileFunctions, GetAppDataPath: Sökvägen finns inte!");
    } else if (result == folders::InvalidFolderId) {
        text = QStringLiteral("modFileFunctions, GetAppDataPath: Felaktig mapp ID blev hitskickad!");
    } else {
        return {};
    }
    program.platform().dialogs.messageBox(text, QStringLiteral("Felaktig standardsökväg"), MsgIcon::Critical);
    program.platform().end.endAfterFailure();
    return {};
}

bool FolderExists(const QString& path) {
    return folders::folderExists(path);
}

bool CreateFolder(const QString& path, qint32& errorNumber, QString& errorText) {
    return folders::createFolder(path, errorNumber, errorText);
}

} // namespace modFileFunctions
