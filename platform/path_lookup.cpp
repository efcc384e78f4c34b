// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "path_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

QString joined(const QString& folder, const QString& name) {
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool sameNameIgnoringCase(const QString& a, const QString& b) {
    return QString::compare(a.normalized(QString::NormalizationForm_C),
                            b.normalized(QString::NormalizationForm_C), Qt::CaseInsensitive) == 0;
}

// The entry of folder that is called name in some case, or an empty text.
QString entryIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(entries.begin(), entries.end());
    const auto match = std::find_if(entries.cbegin(), entries.cend(), [&name](const QString& entry) {
        return sameNameIgnoringCase(entry, name);
    });
    return match == entries.cend() ? QString() : *match;
}

} // namespace

QString resolvePathIgnoringCase(const QString& path) {
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList components = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString resolved = normal.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString& component = components[i];
        const QString exact = joined(resolved, component);
        if (QFileInfo::exists(exact)) {
            resolved = exact;
            continue;
        }
        const QString entry = entryIgnoringCase(resolved, component);
        if (entry.isEmpty()) {
            // Nothing of that name: the rest stays as the caller wrote it.
            for (qsizetype j = i; j < components.size(); ++j)
                resolved = joined(resolved, components[j]);
            break;
        }
        resolved = joined(resolved, entry);
    }
    if (normal.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}
