// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/number_conversion.h"

#include "platform/run_time_error.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

std::optional<double> parseWith(const QLocale& locale, const QString& text) {
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    if (ok && std::isfinite(value)) {
        return value;
    }
    return std::nullopt;
}

const QLocale& regionalLocale() {
    static const QLocale regional = [] {
        QLocale locale = regionalNumbers();
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        return locale;
    }();
    return regional;
}

// The regional settings write numbers with the digits 0 to 9 and a one-character separator.
bool plainDigits() {
    static const bool plain = regionalLocale().zeroDigit() == QStringLiteral("0");
    return plain;
}

bool writesNumbersAlike(const QLocale& a, const QLocale& b) {
    return a.decimalPoint() == b.decimalPoint() && a.groupSeparator() == b.groupSeparator() &&
           a.negativeSign() == b.negativeSign() && a.positiveSign() == b.positiveSign() &&
           a.exponential() == b.exponential() && a.zeroDigit() == b.zeroDigit() && a.percent() == b.percent();
}

// Most fields are plain digits with at most one decimal separator, "104,3": such a text is read
// here without the locale's general parser. The digits make an exact integer and the division by
// an exact power of ten rounds once, so the value is the same as the parser's.
std::optional<double> plainDecimal(QStringView text, QChar decimal, QChar other) {
    constexpr int MostDigits = 15;
    static constexpr std::array<double, MostDigits + 1> PowersOfTen = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digits = 0;
    int count = 0;
    int separatorAt = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (++count > MostDigits) {
                return std::nullopt;
            }
            digits = digits * 10 + (c.unicode() - u'0');
        } else if ((c == decimal || c == other) && separatorAt < 0 && i > 0 && i + 1 < text.size()) {
            separatorAt = i;
        } else {
            return std::nullopt;
        }
    }
    if (count == 0) {
        return std::nullopt;
    }
    const int decimals = separatorAt < 0 ? 0 : static_cast<int>(text.size()) - separatorAt - 1;
    return static_cast<double>(digits) / PowersOfTen[decimals];
}

double roundHalfEven(double value) {
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

} // namespace

const QLocale& regionalNumbers() {
    static const QLocale regional = [] {
        const QLocale system = QLocale::system();
        const QLocale language(system.name());
        return writesNumbersAlike(system, language) ? language : system;
    }();
    return regional;
}

std::optional<double> textToNumber(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QLocale& regional = regionalLocale();
    const QString decimal = regional.decimalPoint();
    const QChar other = decimal == QStringLiteral(",") ? QLatin1Char('.') : QLatin1Char(',');
    if (plainDigits() && decimal.size() == 1) {
        if (const auto value = plainDecimal(text, decimal.front(), other)) {
            return value;
        }
    }
    if (const auto value = parseWith(regional, text)) {
        return value;
    }
    // The other separator, when it stands once and nothing else groups the digits.
    const QString group = regional.groupSeparator();
    const bool grouped = group != QString(other) && text.contains(group);
    if (text.count(other) == 1 && !text.contains(decimal) && !grouped) {
        QString swapped = text;
        swapped.replace(other, decimal);
        return parseWith(regional, swapped);
    }
    return std::nullopt;
}

double toDouble(const QString& text) {
    const auto value = textToNumber(text);
    if (!value) {
        throw RunTimeError::typeMismatch();
    }
    return *value;
}

qint16 toInt16(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        throw RunTimeError::overflow();
    }
    return static_cast<qint16>(rounded);
}

qint16 toInt16(const QString& text) {
    return toInt16(toDouble(text));
}

qint32 toInt32(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
        throw RunTimeError::overflow();
    }
    return static_cast<qint32>(rounded);
}
