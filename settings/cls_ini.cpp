// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/cls_ini.h"

#include "platform/profile_strings.h"
#include "platform/run_time_error.h"

#include <QFileInfo>

#include <limits>

namespace {

constexpr qsizetype kValueBufferLength = 255;

RunTimeError invalidCall() {
    return {IniErrorNumber::InvalidCall, QStringLiteral("Ogiltigt proceduranrop eller argument")};
}

QStringList openForInput(const QString& path) {
    if (std::optional<QStringList> lines = readTextFileLines(path)) {
        return *std::move(lines);
    }
    if (!QFileInfo::exists(path)) {
        throw RunTimeError(IniErrorNumber::FileNotFound, QStringLiteral("Filen hittades inte"));
    }
    throw RunTimeError(IniErrorNumber::PathFileAccess,
                       QStringLiteral("Fel vid åtkomst till sökväg eller fil"));
}

// The counters of the list operations are 16-bit.
qint16 nextIndex(qint16 counter) {
    if (counter == std::numeric_limits<qint16>::max()) {
        throw RunTimeError::overflow();
    }
    return static_cast<qint16>(counter + 1);
}

bool isHeader(const QString& line) {
    return line.startsWith(u'[');
}

// The line without its first and its last character, whatever they are; "[" alone has no name.
QString headerName(const QString& line) {
    const qsizetype length = line.size() - 2;
    if (length < 0) {
        throw invalidCall();
    }
    return line.mid(1, length);
}

// Only spaces count as blanks here, as in the names and values the list operations give.
QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ') {
        ++first;
    }
    while (last > first && text[last - 1] == u' ') {
        --last;
    }
    return text.mid(first, last - first);
}

} // namespace

const QString& IniKeyTable::entry(qsizetype row, qsizetype column) const {
    if (row < 0 || row >= qsizetype(rows.size()) || column < 0 || column >= rows[row].size()) {
        throw RunTimeError::outOfRange();
    }
    return rows[row][column];
}

QString clsIni::GetKeyValue(const QString& Section, const QString& Key, const QString& Default) const {
    QString buffer(kValueBufferLength, QChar(0));
    const qsizetype count =
        getPrivateProfileString(Section, Key, Default, buffer, kValueBufferLength, m_path);
    return buffer.left(count);
}

// The writes report nothing: a setting that cannot be stored is as good as lost, and the program
// goes on either way.
void clsIni::WriteKey(const QString& Section, const QString& Key, const QString& Value) const {
    writePrivateProfileString(Section, Key, Value, m_path);
}

void clsIni::DeleteKey(const QString& Section, const QString& Key) const {
    writePrivateProfileString(Section, Key, std::nullopt, m_path);
}

void clsIni::DeleteSection(const QString& Section) const {
    writePrivateProfileString(Section, std::nullopt, std::nullopt, m_path);
}

void clsIni::WriteSection(const QString& Section) const {
    writePrivateProfileSection(Section, {}, m_path);
}

std::optional<QStringList> clsIni::GetSections() const {
    const QStringList lines = openForInput(m_path);
    std::optional<QStringList> list;
    qint16 counter = -1;
    for (const QString& line : lines) {
        if (!isHeader(line)) {
            continue;
        }
        counter = nextIndex(counter);
        if (!list) {
            list.emplace();
        }
        list->resize(counter + 1);
        (*list)[counter] = headerName(line);
    }
    if (!list) {
        throw RunTimeError::outOfRange();
    }
    if (list->size() == 1 && list->first().isEmpty()) {
        return std::nullopt;
    }
    return list;
}

IniKeyTable clsIni::GetSectionKeys(const QString& Section) const {
    const QStringList lines = openForInput(m_path);
    std::optional<IniKeyTable> table;
    qint16 counter = -1;
    qsizetype i = 0;
    while (i < lines.size() && !(isHeader(lines[i]) && headerName(lines[i]) == Section)) {
        ++i;
    }
    // The header's own line is not a key line; the first empty line ends the section.
    for (++i; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QString& line = lines[i];
        counter = nextIndex(counter);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            throw invalidCall();
        }
        if (!table) {
            table.emplace();
        }
        table->rows[0].append(trimBlanks(line.left(equals)));
        table->rows[1].append(trimBlanks(line.mid(equals + 1)));
    }
    if (!table) {
        throw RunTimeError::outOfRange();
    }
    return *std::move(table);
}
