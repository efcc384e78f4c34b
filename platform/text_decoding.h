// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

// Bytes from the server or from a file become text here, line by line: a line that is valid
// UTF-8 is read as UTF-8, any other as Windows-1252, the 8-bit code page of the results server's
// computers. Each line on its own, so that one hand-typed 8-bit letter leaves the UTF-8 lines
// around it as they are. A line ends after its LF; a CR before it is part of the line ending.
// In the text after the last LF, a UTF-8 letter cut off at the very end (the rest of the block
// is still on its way) is left out.
[[nodiscard]] QString decodeText(const QByteArray& bytes);
// One whole line (or any bytes that are complete): UTF-8 when it is valid UTF-8 to its last
// byte, else Windows-1252.
[[nodiscard]] QString decodeLine(const QByteArray& bytes);
[[nodiscard]] QString fromWindows1252(const QByteArray& bytes);
// Text to Windows-1252; characters it cannot hold become "?".
[[nodiscard]] QByteArray toWindows1252(const QString& text);
