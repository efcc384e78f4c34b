// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The INI store's nine operations over an arbitrary file. The input is the file's bytes, then,
// after a 0x00, one operation per 0x00-ended record: its first byte picks the operation, and
// the rest, parted by 0x01, gives its texts (section, key, value or default; the file name for
// Path). Beyond not crashing, what the store promises: a written key reads back, a deleted one
// reads its default, a read never gives more than 254 characters.

#include "fuzz_check.h"
#include "platform/run_time_error.h"
#include "settings/cls_ini.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

constexpr qsizetype MaxValueLength = 254;
const QString Unset = QStringLiteral("\u0001unset");

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

enum class Where { File, NamedFile, MissingFolder, Folder };

struct Target {
    QString path;
    Where where = Where::File;
};

// A name from the input as a file in the fuzzer's folder; a leading "?" puts it in a folder that
// is not there, a name "." is the folder itself.
Target targetFor(const QString& name) {
    const QDir dir(folder().path());
    if (name.isEmpty()) {
        return {dir.filePath(QStringLiteral("Kvalvy.ini")), Where::File};
    }
    if (name == u'.') {
        return {dir.path(), Where::Folder};
    }
    // Short enough for any file system, so that a write can always be carried out.
    QString safe = name.left(60);
    safe.replace(u'/', u'_').replace(QChar(0), u'_');
    if (safe.startsWith(u'?')) {
        return {dir.path() + QStringLiteral("/missing/") + safe, Where::MissingFolder};
    }
    if (safe == QStringLiteral("..")) {
        safe = QStringLiteral("__");
    }
    // Joined by hand: QDir::filePath takes a name that begins with ":" for a path of its own.
    return {dir.path() + u'/' + safe, Where::NamedFile};
}

// A name that the file format can carry as it stands: not blank-edged, nothing that a header, a
// comment or a key line would read otherwise.
bool plainName(const QString& name) {
    if (name.isEmpty() || name != name.trimmed()) {
        return false;
    }
    for (const QChar c : name) {
        if (c == u'[' || c == u']' || c == u'=' || c == u';' || c.category() == QChar::Other_Control ||
            c.isSpace() || c.isSurrogate() || c.category() == QChar::Other_NotAssigned) {
            return false;
        }
    }
    return true;
}

bool plainValue(const QString& value) {
    return value == value.trimmed() && !value.contains(u'\r') && !value.contains(u'\n') &&
           !value.contains(QChar(0)) && !std::any_of(value.begin(), value.end(), [](QChar c) {
               return c.isSurrogate() || c.category() == QChar::Other_NotAssigned;
           });
}

QString readBack(const QString& value) {
    QString expected = value.left(MaxValueLength);
    if (expected.size() < value.size() && !expected.isEmpty() && expected.back().isHighSurrogate()) {
        expected.chop(1);
    }
    return expected;
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
}

template <typename Operation> void mayRaise(Operation operation) {
    try {
        operation();
    } catch (const RunTimeError& error) {
        const int n = error.number();
        FUZZ_CHECK(n == ErrorNumber::Overflow || n == ErrorNumber::SubscriptOutOfRange ||
                   n == IniErrorNumber::InvalidCall || n == IniErrorNumber::FileNotFound ||
                   n == IniErrorNumber::PathFileAccess);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FUZZ_CHECK(folder().isValid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> records = input.split('\0');
    QDir dir(folder().path());
    for (const QString& left : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        dir.remove(left);
    }
    Target target = targetFor(QString());
    putFile(target.path, records.first());

    clsIni ini;
    ini.setPath(target.path);
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QByteArray& record = records[r];
        if (record.isEmpty()) {
            continue;
        }
        const QList<QByteArray> parts = record.mid(1).split('\1');
        const auto text = [&](qsizetype i) {
            return i < parts.size() ? QString::fromUtf8(parts[i]) : QString();
        };
        const QString section = text(0);
        const QString key = text(1);
        const QString third = text(2);
        const bool writable = target.where == Where::File || target.where == Where::NamedFile;
        const bool plainKey = writable && plainName(section) && plainName(key);
        switch (static_cast<unsigned char>(record[0]) % 9) {
        case 0: // Path, written
            target = targetFor(section);
            ini.setPath(target.path);
            break;
        case 1: // Path, read
            FUZZ_CHECK(ini.Path() == target.path);
            break;
        case 2: { // GetKeyValue
            const QString value = ini.GetKeyValue(section, key, third);
            FUZZ_CHECK(value.size() <= MaxValueLength);
            if (target.where == Where::MissingFolder || target.where == Where::Folder) {
                FUZZ_CHECK(value == readBack(third));
            }
            break;
        }
        case 3: // WriteKey
            ini.WriteKey(section, key, third);
            if (plainKey && plainValue(third)) {
                FUZZ_CHECK(ini.GetKeyValue(section, key, Unset) == readBack(third));
            }
            break;
        case 4: // DeleteKey
            ini.DeleteKey(section, key);
            if (plainKey) {
                FUZZ_CHECK(ini.GetKeyValue(section, key, Unset) == Unset);
            }
            break;
        case 5: // DeleteSection
            ini.DeleteSection(section);
            if (plainKey) {
                FUZZ_CHECK(ini.GetKeyValue(section, key, Unset) == Unset);
            }
            break;
        case 6: // WriteSection
            ini.WriteSection(section);
            if (plainKey) {
                FUZZ_CHECK(ini.GetKeyValue(section, key, Unset) == Unset);
            }
            break;
        case 7: // GetSections
            mayRaise([&] { (void)ini.GetSections(); });
            break;
        case 8: // GetSectionKeys
            mayRaise([&] {
                const IniKeyTable table = ini.GetSectionKeys(section);
                FUZZ_CHECK(table.rows[0].size() == table.rows[1].size());
            });
            break;
        }
    }
    return 0;
}
