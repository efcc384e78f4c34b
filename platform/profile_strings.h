// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The profile-string functions that read and write INI files.
//
// A section begins with its header line "[name]"; the lines after it, up to the next header, belong
// to it; a key line is name=value. Section and key names match without regard to letter case, and
// blanks around names and values are not part of them, so a file edited by hand still reads. When a
// file holds a section or a key twice, the first one counts. LF alone ends a line as well as CR LF.
// Each line is read on its own: as UTF-8 where it is valid UTF-8, else as Windows-1252, so that a
// file saved by an 8-bit editor, or one such line in a UTF-8 file, reads as it was meant.
//
// A write changes only the lines it writes: they are written in UTF-8 with CR LF, with an empty
// line before each section that is added; every other line keeps its bytes, its encoding and its
// line end. A write that changes no line's text leaves the file as it is.
//
// A write never changes the file in place: the new content goes to a temporary file beside it, which
// then replaces it by a rename, so that a crash or power cut leaves either the old settings or the
// new, never a truncated file. A write that cannot be carried out (a missing folder, a file or medium
// that cannot be written or read, a text holding a line break) changes nothing and returns false.

// Puts into buffer the value of key in section, or defaultValue when the file, the section or the
// key is missing; an empty value is a value. At most size - 1 characters go there, followed by a
// character with code 0. Returns the number of characters put there, the code 0 not counted.
[[nodiscard]] qsizetype getPrivateProfileString(const QString& section, const QString& key,
                                                const QString& defaultValue, QString& buffer, qsizetype size,
                                                const QString& path);

// With a key and a value: afterwards the key reads back as value. Its line is replaced, or added
// after the section's last line; a missing section is added at the end of the file, a missing file
// is made (a missing folder is not).
// With a key and no value: the key's lines are removed from the section.
// With no key: the section's header and all its lines are removed, of every section of that name.
bool writePrivateProfileString(const QString& section, const std::optional<QString>& key,
                               const std::optional<QString>& value, const QString& path);

// Afterwards the section holds exactly keyLines (each "name=value"): its lines are replaced, or it
// is added at the end of the file. No lines leave the section existing and empty.
bool writePrivateProfileSection(const QString& section, const QStringList& keyLines, const QString& path);

// The lines of a text file without their line ends, decoded as the profile functions decode it; no
// value when the file cannot be opened.
[[nodiscard]] std::optional<QStringList> readTextFileLines(const QString& path);

// A stand-in for a crash or power cut in the middle of a profile write, for tests. While one lives,
// every profile write on this thread calls beforeReplace once the new content is complete in the
// temporary file and before that file replaces the INI file; when it returns false the write stops
// there and the temporary file is discarded.
class ProfileWriteInterruption {
public:
    explicit ProfileWriteInterruption(std::function<bool()> beforeReplace);
    ~ProfileWriteInterruption();
    ProfileWriteInterruption(const ProfileWriteInterruption&) = delete;
    ProfileWriteInterruption& operator=(const ProfileWriteInterruption&) = delete;

    // False when a live interruption stops the write that is about to replace its file.
    [[nodiscard]] static bool writeMayFinish();

private:
    std::function<bool()> m_beforeReplace;
    ProfileWriteInterruption* m_previous;
};
