// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/profile_strings.h"

#include "platform/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

thread_local ProfileWriteInterruption* t_interruption = nullptr;

// A section as line indexes: its header line and one past its last line.
struct SectionLines {
    qsizetype header;
    qsizetype end;
};

struct KeyLine {
    QString name;
    QString value;
};

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> headerName(const QString& line) {
    const QString text = line.trimmed();
    if (!text.startsWith(u'[')) {
        return std::nullopt;
    }
    const qsizetype close = text.indexOf(u']');
    return text.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// Comment lines and lines without "=" are kept in the file but are no keys.
std::optional<KeyLine> keyLine(const QString& line) {
    const QString text = line.trimmed();
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0 || text.startsWith(u';') || text.startsWith(u'[')) {
        return std::nullopt;
    }
    return KeyLine{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
}

QList<SectionLines> sectionsNamed(const QStringList& lines, const QString& section) {
    QList<SectionLines> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = headerName(lines[i]);
        if (name && !found.isEmpty() && found.last().end < 0) {
            found.last().end = i;
        }
        if (name && sameName(*name, section)) {
            found.append({i, -1});
        }
    }
    if (!found.isEmpty() && found.last().end < 0) {
        found.last().end = lines.size();
    }
    return found;
}

std::optional<SectionLines> firstSection(const QStringList& lines, const QString& section) {
    const QList<SectionLines> found = sectionsNamed(lines, section);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<qsizetype> firstKey(const QStringList& lines, SectionLines range, const QString& key) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const std::optional<KeyLine> found = keyLine(lines[i]);
        if (found && sameName(found->name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// One past the section's last line that is not blank, so that new lines go before the empty lines
// that part it from the next section.
qsizetype contentEnd(const QStringList& lines, SectionLines range) {
    qsizetype end = range.end;
    while (end > range.header + 1 && lines[end - 1].trimmed().isEmpty()) {
        --end;
    }
    return end;
}

void appendSection(QStringList& lines, const QString& section, const QStringList& keyLines) {
    if (!lines.isEmpty() && !lines.last().isEmpty()) {
        lines.append(QString());
    }
    lines.append(u'[' + section + u']');
    lines.append(keyLines);
}

void setKey(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        appendSection(lines, section, {line});
        return;
    }
    if (const std::optional<qsizetype> at = firstKey(lines, *range, key)) {
        lines[*at] = line;
        return;
    }
    lines.insert(contentEnd(lines, *range), line);
}

void removeKey(QStringList& lines, const QString& section, const QString& key) {
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        return;
    }
    for (qsizetype i = range->end - 1; i > range->header; --i) {
        const std::optional<KeyLine> found = keyLine(lines[i]);
        if (found && sameName(found->name, key)) {
            lines.removeAt(i);
        }
    }
}

void removeSections(QStringList& lines, const QString& section) {
    QList<SectionLines> found = sectionsNamed(lines, section);
    std::reverse(found.begin(), found.end());
    for (const SectionLines& range : found) {
        lines.remove(range.header, range.end - range.header);
    }
}

void setSection(QStringList& lines, const QString& section, const QStringList& keyLines) {
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        appendSection(lines, section, keyLines);
        return;
    }
    const qsizetype first = range->header + 1;
    lines.remove(first, contentEnd(lines, *range) - first);
    for (qsizetype i = 0; i < keyLines.size(); ++i) {
        lines.insert(first + i, keyLines[i]);
    }
}

bool holdsLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// A file that exists but cannot be read gives no lines, so that a write cannot replace the
// settings in it with only the one key being written.
std::optional<QStringList> linesBeforeWrite(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return QStringList();
    }
    return readTextFileLines(path);
}

bool replaceFile(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Returning before commit() discards the temporary file and leaves the INI file as it was.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        return false;
    }
    if (!ProfileWriteInterruption::writeMayFinish()) {
        return false;
    }
    return file.commit();
}

bool rewrite(const QString& path, const std::function<void(QStringList&)>& change) {
    const std::optional<QStringList> before = linesBeforeWrite(path);
    if (!before) {
        return false;
    }
    QStringList after = *before;
    change(after);
    if (after == *before) {
        return true;
    }
    return replaceFile(path, after);
}

qsizetype copyToBuffer(const QString& text, QString& buffer, qsizetype size) {
    const qsizetype room = std::min(size, buffer.size());
    if (room <= 0) {
        return 0;
    }
    qsizetype count = std::min(text.size(), room - 1);
    // A character outside the 16-bit range is kept whole or left out, never cut in two.
    if (count > 0 && count < text.size() && text[count - 1].isHighSurrogate()) {
        --count;
    }
    for (qsizetype i = 0; i < count; ++i) {
        buffer[i] = text[i];
    }
    buffer[count] = QChar(0);
    return count;
}

std::optional<QString> findValue(const QStringList& lines, const QString& section, const QString& key) {
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const std::optional<qsizetype> at = firstKey(lines, *range, key);
    if (!at) {
        return std::nullopt;
    }
    return keyLine(lines[*at])->value;
}

} // namespace

qsizetype getPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                  QString& buffer, qsizetype size, const QString& path) {
    std::optional<QString> value;
    if (const std::optional<QStringList> lines = readTextFileLines(path)) {
        value = findValue(*lines, section, key);
    }
    return copyToBuffer(value.value_or(defaultValue), buffer, size);
}

bool writePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& path) {
    if (holdsLineBreak(section) || holdsLineBreak(key.value_or(QString())) ||
        holdsLineBreak(value.value_or(QString()))) {
        return false;
    }
    return rewrite(path, [&](QStringList& lines) {
        if (!key) {
            removeSections(lines, section);
        } else if (!value) {
            removeKey(lines, section, *key);
        } else {
            setKey(lines, section, *key, *value);
        }
    });
}

bool writePrivateProfileSection(const QString& section, const QStringList& keyLines, const QString& path) {
    if (holdsLineBreak(section) || std::any_of(keyLines.begin(), keyLines.end(), holdsLineBreak)) {
        return false;
    }
    return rewrite(path, [&](QStringList& lines) { setSection(lines, section, keyLines); });
}

std::optional<QStringList> readTextFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    QStringList lines = decodeText(bytes).split(u'\n');
    // The line end of the last line closes it; it does not open one more.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    return lines;
}

ProfileWriteInterruption::ProfileWriteInterruption(std::function<bool()> beforeReplace)
    : m_beforeReplace(std::move(beforeReplace))
    , m_previous(t_interruption) {
    t_interruption = this;
}

ProfileWriteInterruption::~ProfileWriteInterruption() {
    t_interruption = m_previous;
}

bool ProfileWriteInterruption::writeMayFinish() {
    return t_interruption == nullptr || t_interruption->m_beforeReplace();
}
