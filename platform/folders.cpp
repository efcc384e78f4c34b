// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace folders {

qint64 commonAppDataFolder(QString& path) {
    path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (path.isEmpty()) {
        return -1;
    }
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        return FolderMissing;
    }
    return FolderFound;
}

bool folderExists(const QString& path) {
    return QFileInfo(path).isDir();
}

bool createFolder(const QString& path, qint32& errorNumber, QString& errorText) {
    const QByteArray native = QFile::encodeName(QDir::toNativeSeparators(path));
    if (::mkdir(native.constData(), 0777) == 0) {
        errorNumber = 0;
        errorText.clear();
        return true;
    }
    const int error = errno;
    // The numbers the program's messages have always shown for these failures.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        errorNumber = 76; // path not found
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        errorNumber = 70; // permission denied
        break;
    case EEXIST:
        errorNumber = 58; // file already exists
        break;
    default:
        errorNumber = 75; // path/file access error
        break;
    }
    errorText = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

} // namespace folders
