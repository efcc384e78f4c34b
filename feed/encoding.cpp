// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/encoding.h"

#include <QList>

#include <array>

namespace feed {

namespace {

// Unicode of the bytes 0x80 to 0x9F in Windows-1252; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0000, 0x017D, 0x0000, // 88-8F
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178, // 98-9F
};

char cp1252Byte(uint u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<char>(u);
    }
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] != 0 && kCp1252High[i] == u) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

} // namespace

std::optional<Encoding> encodingFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QStringLiteral("utf8") || n == QStringLiteral("utf-8")) {
        return Encoding::Utf8;
    }
    if (n == QStringLiteral("cp1252") || n == QStringLiteral("windows-1252")) {
        return Encoding::Cp1252;
    }
    return std::nullopt;
}

QString encodingName(Encoding encoding) {
    return encoding == Encoding::Utf8 ? QStringLiteral("utf8") : QStringLiteral("cp1252");
}

QByteArray toCp1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    // By code point, so that a character outside the BMP becomes one "?", not two.
    for (const uint u : text.toUcs4()) {
        bytes.append(cp1252Byte(u));
    }
    return bytes;
}

QByteArray encode(const QString& text, Encoding encoding) {
    return encoding == Encoding::Utf8 ? text.toUtf8() : toCp1252(text);
}

} // namespace feed
