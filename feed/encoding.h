// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace feed {

enum class Encoding { Utf8, Cp1252 };

[[nodiscard]] std::optional<Encoding> encodingFromName(const QString& name); // "utf8", "cp1252"
[[nodiscard]] QString encodingName(Encoding encoding);

// Windows-1252 (the 8-bit code page of the results server's Swedish Windows computers): 0x00-0x7F
// and 0xA0-0xFF as Latin-1, 0x80-0x9F from its own table. A character that the code page cannot hold
// becomes "?"; so do the five codes that Windows-1252 leaves unassigned (U+0081, U+008D, U+008F,
// U+0090, U+009D), which are no characters a server would write.
[[nodiscard]] QByteArray toCp1252(const QString& text);

[[nodiscard]] QByteArray encode(const QString& text, Encoding encoding);

} // namespace feed
