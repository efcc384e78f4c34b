// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/block.h"

#include <cmath>

namespace feed {

QString formatNumber(double value) {
    if (!std::isfinite(value)) {
        return QStringLiteral("0");
    }
    const double rounded = std::round(value * 100.0) / 100.0;
    if (rounded == std::trunc(rounded) && std::fabs(rounded) < 1e15) {
        return QString::number(static_cast<qint64>(rounded));
    }
    // 'f' with two decimals in the C locale, then trailing zeros off and the decimal comma in.
    QString text = QString::number(rounded, 'f', 2);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QStringList headerFields(const Header& header) {
    return {header.competition,
            header.type,
            header.caption,
            QString::number(header.squad),
            header.newList ? QStringLiteral("1") : QStringLiteral("0"),
            header.tiondelar ? QStringLiteral("1") : QStringLiteral("0"),
            formatNumber(header.threshold)};
}

namespace {

QStringList laneFields(const Lane& lane, const QString& rowType, int shots) {
    return {QString::number(lane.number), lane.name, lane.club, lane.shooterClass, rowType,
            QString::number(shots)};
}

} // namespace

QStringList sportLine(const Lane& lane, int shots, const std::array<double, 6>& series, double total40,
                      double total60) {
    QStringList fields = laneFields(lane, QStringLiteral("Sport"), shots);
    for (const double s : series) {
        fields << formatNumber(s);
    }
    fields << QStringLiteral("0") << QStringLiteral("0") << formatNumber(total40) << formatNumber(total60);
    return fields;
}

QStringList natLine(const Lane& lane, const std::array<double, 8>& series, double total) {
    QStringList fields = laneFields(lane, QStringLiteral("Nat"), 40);
    for (const double s : series) {
        fields << formatNumber(s);
    }
    fields << formatNumber(total);
    return fields;
}

QString lineText(const QStringList& fields) {
    return fields.join(QLatin1Char('|'));
}

QString blockText(const Block& block) {
    QString text;
    for (const QStringList& line : block.lines) {
        text += lineText(line);
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace feed
