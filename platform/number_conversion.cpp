#include "platform/number_conversion.h"

#include "platform/run_time_error.h"

#include <QLocale>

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

double roundHalfEven(double value) {
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

} // namespace

std::optional<double> textToNumber(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QLocale regional = QLocale::system();
    regional.setNumberOptions(QLocale::RejectGroupSeparator);
    if (const auto value = parseWith(regional, text)) {
        return value;
    }
    // The other separator, when it stands once and nothing else groups the digits.
    const QString decimal = regional.decimalPoint();
    const QChar other = decimal == QStringLiteral(",") ? QLatin1Char('.') : QLatin1Char(',');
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
