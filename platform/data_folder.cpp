// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/data_folder.h"

#include "platform/path_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool holdsData(const QString& folder) {
    for (const QString& name : {QStringLiteral("Hjälp"), QStringLiteral("Grafik")}) {
        if (QFileInfo(resolvePathIgnoringCase(folder + QLatin1Char('/') + name)).isDir()) {
            return true;
        }
    }
    return false;
}

} // namespace

QString dataFolder(const QString& programFolder) {
    if (holdsData(programFolder)) {
        return programFolder;
    }
    const QString shared = QDir::cleanPath(programFolder + QStringLiteral("/../share/kvalvy"));
    return holdsData(shared) ? shared : programFolder;
}
