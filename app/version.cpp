// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/version.h"

namespace version {

QString versionText(int major, int minor, int revision) {
    return QStringLiteral("Version ") + QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QStringLiteral(" Build ") + QString::number(revision);
}

} // namespace version
