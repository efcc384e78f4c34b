// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/kept_list.h"

#include "app/app_log.h"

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

KeptListWriter::KeptListWriter()
    : KeptListWriter([](const KeptList& kept, const QStringList& lines, const QDateTime& shownAt) {
        return kept.keep(lines, shownAt);
    }) {}

KeptListWriter::KeptListWriter(Write write)
    : m_write(std::move(write)) {}

KeptListWriter::~KeptListWriter() {
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void KeptListWriter::keep(const KeptList& kept, const QStringList& lines, const QDateTime& shownAt) {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting = Job{kept, lines, shownAt};
        // The thread is started by the first list: lists are kept only in full screen, and a
        // program that never goes there has no thread (nor its stack) for it.
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_changed.notify_all();
}

void KeptListWriter::finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting && !m_writing; });
}

void KeptListWriter::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_waiting || m_ending; });
        if (!m_waiting) {
            return;
        }
        const Job job = *std::exchange(m_waiting, std::nullopt);
        m_writing = true;
        lock.unlock();
        if (!m_write(job.where, job.lines, job.shownAt)) {
            qCWarning(lcApp) << "the list on screen could not be kept in" << job.where.filePath();
        }
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
