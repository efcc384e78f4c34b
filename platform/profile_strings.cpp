// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/profile_strings.h"

#include "platform/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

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

// A line of the file as text, and as the bytes it has in the file, its line end included. A line
// that a write makes or changes has no bytes (every line of a file has one at least, its line end
// or its last character): it is written in UTF-8 with CR LF.
struct FileLine {
    FileLine(QString line = {}) // NOLINT(google-explicit-constructor): a new line is its text
        : text(std::move(line)) {}
    FileLine(QString line, QByteArray inFile)
        : text(std::move(line))
        , bytes(std::move(inFile)) {}
    QString text;
    QByteArray bytes;
};
using FileLines = QList<FileLine>;

std::optional<FileLines> readFileLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    FileLines lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        const QByteArray inFile = bytes.sliced(start, next - start);
        QByteArray content = inFile;
        if (content.endsWith('\n')) {
            content.chop(1);
        }
        if (content.endsWith('\r')) {
            content.chop(1);
        }
        // Each line in its own encoding: one 8-bit letter typed by hand leaves the rest as it is.
        lines.append(FileLine(decodeLine(content), inFile));
        start = next;
    }
    return lines;
}

QStringList textsOf(const FileLines& lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const FileLine& line : lines) {
        texts.append(line.text);
    }
    return texts;
}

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

QList<SectionLines> sectionsNamed(const FileLines& lines, const QString& section) {
    QList<SectionLines> found;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = headerName(lines[i].text);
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

std::optional<SectionLines> firstSection(const FileLines& lines, const QString& section) {
    const QList<SectionLines> found = sectionsNamed(lines, section);
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

std::optional<qsizetype> firstKey(const FileLines& lines, SectionLines range, const QString& key) {
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const std::optional<KeyLine> found = keyLine(lines[i].text);
        if (found && sameName(found->name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// One past the section's last line that is not blank, so that new lines go before the empty lines
// that part it from the next section.
qsizetype contentEnd(const FileLines& lines, SectionLines range) {
    qsizetype end = range.end;
    while (end > range.header + 1 && lines[end - 1].text.trimmed().isEmpty()) {
        --end;
    }
    return end;
}

void appendSection(FileLines& lines, const QString& section, const QStringList& keyLines) {
    if (!lines.isEmpty() && !lines.last().text.isEmpty()) {
        lines.append(QString());
    }
    lines.append(FileLine(u'[' + section + u']'));
    for (const QString& line : keyLines) {
        lines.append(line);
    }
}

void setKey(FileLines& lines, const QString& section, const QString& key, const QString& value) {
    const QString line = key + u'=' + value;
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        appendSection(lines, section, {line});
        return;
    }
    if (const std::optional<qsizetype> at = firstKey(lines, *range, key)) {
        // A key that already reads as value keeps its line as it stands, bytes and blanks.
        if (keyLine(lines[*at].text)->value != value) {
            lines[*at] = line;
        }
        return;
    }
    lines.insert(contentEnd(lines, *range), line);
}

void removeKey(FileLines& lines, const QString& section, const QString& key) {
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        return;
    }
    for (qsizetype i = range->end - 1; i > range->header; --i) {
        const std::optional<KeyLine> found = keyLine(lines[i].text);
        if (found && sameName(found->name, key)) {
            lines.removeAt(i);
        }
    }
}

void removeSections(FileLines& lines, const QString& section) {
    QList<SectionLines> found = sectionsNamed(lines, section);
    std::reverse(found.begin(), found.end());
    for (const SectionLines& range : found) {
        lines.remove(range.header, range.end - range.header);
    }
}

void setSection(FileLines& lines, const QString& section, const QStringList& keyLines) {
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
std::optional<FileLines> linesBeforeWrite(const QString& path) {
    if (!QFileInfo::exists(path)) {
        return FileLines();
    }
    return readFileLines(path);
}

// The lines that the write left alone go back byte for byte, in whatever encoding and with
// whatever line end they had; the others in UTF-8 with CR LF.
bool replaceFile(const QString& path, const FileLines& lines) {
    QByteArray bytes;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const FileLine& line = lines[i];
        if (line.bytes.isEmpty()) {
            bytes += line.text.toUtf8();
            bytes += "\r\n";
            continue;
        }
        bytes += line.bytes;
        // A last line without a line end gets one once lines follow it.
        if (!line.bytes.endsWith('\n') && i + 1 < lines.size()) {
            bytes += "\r\n";
        }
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

bool rewrite(const QString& path, const std::function<void(FileLines&)>& change) {
    const std::optional<FileLines> before = linesBeforeWrite(path);
    if (!before) {
        return false;
    }
    FileLines after = *before;
    change(after);
    if (textsOf(after) == textsOf(*before)) {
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

std::optional<QString> findValue(const FileLines& lines, const QString& section, const QString& key) {
    const std::optional<SectionLines> range = firstSection(lines, section);
    if (!range) {
        return std::nullopt;
    }
    const std::optional<qsizetype> at = firstKey(lines, *range, key);
    if (!at) {
        return std::nullopt;
    }
    return keyLine(lines[*at].text)->value;
}

} // namespace

qsizetype getPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                  QString& buffer, qsizetype size, const QString& path) {
    std::optional<QString> value;
    if (const std::optional<FileLines> lines = readFileLines(path)) {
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
    return rewrite(path, [&](FileLines& lines) {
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
    return rewrite(path, [&](FileLines& lines) { setSection(lines, section, keyLines); });
}

std::optional<QStringList> readTextFileLines(const QString& path) {
    const std::optional<FileLines> lines = readFileLines(path);
    if (!lines) {
        return std::nullopt;
    }
    return textsOf(*lines);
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
