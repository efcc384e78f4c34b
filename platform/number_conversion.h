// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

// A locale that reads and writes numbers as the regional settings do, made once. The system's
// own locale object asks the system again at every number; where the system keeps no settings
// of its own beyond its language's, its language's locale stands in for it.
[[nodiscard]] const QLocale& regionalNumbers();

// Text to number as the regional settings write numbers. Beyond them, a decimal written with
// the other of "," and "." is accepted when the text holds no grouping, since the server's
// computer may write 48,5 while this one runs under an English locale. Blanks around the
// number are ignored.
[[nodiscard]] std::optional<double> textToNumber(const QString& text);

// As textToNumber, raising error 13 for a text that is no number.
[[nodiscard]] double toDouble(const QString& text);

// A number rounded to a 16-bit signed integer, halves to even; error 6 outside the range.
[[nodiscard]] qint16 toInt16(double value);
// A text to a 16-bit signed integer: error 13 for no number, error 6 outside the range.
[[nodiscard]] qint16 toInt16(const QString& text);
// A number rounded to a 32-bit signed integer, halves to even; error 6 outside the range.
[[nodiscard]] qint32 toInt32(double value);
