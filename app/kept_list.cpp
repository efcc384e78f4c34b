// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/kept_list.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <utility>

namespace {

const QString FileName = QStringLiteral("senaste-lista.json");
constexpr int Format = 1;
// A block is a screenful of lanes; anything far larger is no list of ours.
constexpr qint64 LargestFile = 4 * 1024 * 1024;

} // namespace

KeptList::KeptList(QString folder)
    : m_folder(std::move(folder)) {}

QString KeptList::defaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Only an absolute path counts, as the XDG base directories have it.
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/Kvalvy");
}

QString KeptList::filePath() const {
    return m_folder + QLatin1Char('/') + FileName;
}

bool KeptList::keep(const QStringList& lines, const QDateTime& shownAt) const {
    if (!QDir().mkpath(m_folder)) {
        return false;
    }
    QJsonObject kept;
    kept.insert(QStringLiteral("format"), Format);
    kept.insert(QStringLiteral("shownAt"), shownAt.toUTC().toString(Qt::ISODateWithMs));
    kept.insert(QStringLiteral("lines"), QJsonArray::fromStringList(lines));
    // Written beside it and renamed over it once whole: a crash mid-write leaves the one before.
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    return file.commit();
}

std::optional<KeptList::List> KeptList::read() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > LargestFile) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject kept = document.object();
    if (kept.value(QStringLiteral("format")).toInt() != Format ||
        !kept.value(QStringLiteral("lines")).isArray()) {
        return std::nullopt;
    }
    List list;
    list.shownAt = QDateTime::fromString(kept.value(QStringLiteral("shownAt")).toString(), Qt::ISODateWithMs);
    for (const QJsonValue& line : kept.value(QStringLiteral("lines")).toArray()) {
        if (!line.isString()) {
            return std::nullopt;
        }
        list.lines << line.toString();
    }
    if (!list.shownAt.isValid() || list.lines.isEmpty()) {
        return std::nullopt;
    }
    return list;
}
