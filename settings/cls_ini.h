// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The failures that the two list operations raise besides 6 (too many entries) and 9 (no list).
namespace IniErrorNumber {
inline constexpr int InvalidCall = 5;     // a header "[" alone, or a key line without "="
inline constexpr int FileNotFound = 53;   // the file is not there
inline constexpr int PathFileAccess = 75; // the file is there but cannot be opened
} // namespace IniErrorNumber

// The key/value pairs of one section as a table of two rows: entry(0, i) is the name of the i-th
// key line of the section and entry(1, i) its value.
struct IniKeyTable {
    std::array<QStringList, 2> rows;

    // Error 9 outside the table.
    [[nodiscard]] const QString& entry(qsizetype row, qsizetype column) const;
    [[nodiscard]] qsizetype columnCount() const { return rows[0].size(); }
};

// One INI file. It keeps no file open between calls and caches nothing: every operation works on
// the content of the file at that moment. The writing operations report nothing; a write that
// cannot be carried out leaves the file as it was.
class clsIni {
public:
    void setPath(const QString& Filepath) { m_path = Filepath; }
    [[nodiscard]] const QString& Path() const { return m_path; }

    // The key's value, or Default when the file, the section or the key is missing; at most 254
    // characters.
    [[nodiscard]] QString GetKeyValue(const QString& Section, const QString& Key,
                                      const QString& Default) const;
    void WriteKey(const QString& Section, const QString& Key, const QString& Value) const;
    void DeleteKey(const QString& Section, const QString& Key) const;
    void DeleteSection(const QString& Section) const;
    // Afterwards the section exists and holds no key lines.
    void WriteSection(const QString& Section) const;

    // The names of the file's headers in file order, each its line without the first and the last
    // character; no value when the only header is "[]". Raises RunTimeError when the file cannot be
    // opened (53, 75), when it has no header (9), for a header "[" alone (5) and beyond 32768
    // headers (6).
    [[nodiscard]] std::optional<QStringList> GetSections() const;
    // The key lines of the first section whose name is exactly Section, letter case included, up to
    // the first empty line or the end of the file. Raises RunTimeError when the file cannot be opened
    // (53, 75), when the section is missing or has no key line (9), for a key line without "=" -
    // also a following header that no empty line parts from the section - and for a header "[" alone
    // before the section (5), and beyond 32768 key lines (6).
    [[nodiscard]] IniKeyTable GetSectionKeys(const QString& Section) const;

private:
    QString m_path;
};
