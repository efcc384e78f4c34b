// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

// Bytes from the server or from a file become text here: valid UTF-8 is read as UTF-8, anything
// else as Windows-1252, the 8-bit code page of the results server's computers. A letter cut off
// at the very end (the rest of the block is still on its way) is left out.
[[nodiscard]] QString decodeText(const QByteArray& bytes);
[[nodiscard]] QString fromWindows1252(const QByteArray& bytes);
// Text to Windows-1252; characters it cannot hold become "?".
[[nodiscard]] QByteArray toWindows1252(const QString& text);
