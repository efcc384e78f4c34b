// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "bench_blocks.h"

#include <cmath>

namespace bench {

namespace {

// A result as the server writes it: decimal comma, no trailing zero.
QString resultText(double value) {
    const double tenths = std::round(value * 10.0) / 10.0;
    QString text = QString::number(tenths, 'f', tenths == std::trunc(tenths) ? 0 : 1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The same numbers at every run, different from lane to lane.
double seriesValue(int lane, int series, double top, double spread) {
    const unsigned mixed = static_cast<unsigned>(lane) * 2654435761U ^ static_cast<unsigned>(series) * 40503U;
    return top - static_cast<double>(mixed % 97U) / 96.0 * spread;
}

QStringList laneFields(int lane, const QString& type, int shots) {
    return {QString::number(lane),
            QStringLiteral("Skytt nummer %1").arg(lane),
            QStringLiteral("Skyttegillet %1").arg(lane % 37),
            QStringLiteral("Herr"),
            type,
            QString::number(shots)};
}

// The series of one line; the last one not shot yet in the first version. Their sum is the
// whole total, the first four's the 40-shot total of a Sport line.
struct Series {
    QStringList texts;
    double firstFour = 0.0;
    double all = 0.0;
};

// Results between top - spread and top: decimals in tenths, or whole numbers.
struct Scoring {
    double top;
    double spread;
};

Series seriesOf(int lane, int count, Scoring scoring, bool decimals, bool lastShot) {
    Series series;
    for (int k = 1; k <= count; ++k) {
        const double result = seriesValue(lane, k, scoring.top, scoring.spread);
        double value = decimals ? std::round(result * 10.0) / 10.0 : std::round(result);
        if (k == count && !lastShot) {
            value = 0.0;
        }
        series.texts << resultText(value);
        series.all += value;
        series.firstFour += k <= 4 ? value : 0.0;
    }
    return series;
}

QString sportLine(int lane, bool decimals, bool lastShot) {
    // Decimal scoring reaches 109 a series.
    const Series series =
        seriesOf(lane, 6, decimals ? Scoring{109.0, 9.0} : Scoring{100.0, 10.0}, decimals, lastShot);
    return (laneFields(lane, QStringLiteral("Sport"), 60) + series.texts +
            QStringList{QStringLiteral("0"), QStringLiteral("0"), resultText(series.firstFour),
                        resultText(series.all)})
        .join(QLatin1Char('|'));
}

QString natLine(int lane, bool decimals, bool lastShot) {
    const Series series =
        seriesOf(lane, 8, decimals ? Scoring{54.5, 5.0} : Scoring{50.0, 6.0}, decimals, lastShot);
    return (laneFields(lane, QStringLiteral("Nat"), 40) + series.texts +
            QStringList{resultText(series.all), QStringLiteral("0")})
        .join(QLatin1Char('|'));
}

} // namespace

QString typeName(ListType type) {
    switch (type) {
    case ListType::Sport:
        return QStringLiteral("Sport");
    case ListType::Nat:
        return QStringLiteral("Nat");
    case ListType::Mix:
        return QStringLiteral("Mix");
    }
    return {};
}

QStringList blockLines(const BlockShape& shape) {
    QStringList lines{QStringLiteral("Länsmästerskap|%1|Dag 1|3|%2|%3|52")
                          .arg(typeName(shape.type),
                               shape.newList ? QStringLiteral("1") : QStringLiteral("0"),
                               shape.decimals ? QStringLiteral("1") : QStringLiteral("0"))};
    lines.reserve(shape.lanes + 2);
    const bool lastShot = shape.version % 2 == 1;
    for (int lane = 1; lane <= shape.lanes; ++lane) {
        const bool nat = shape.type == ListType::Nat || (shape.type == ListType::Mix && lane % 3 == 0);
        lines << (nat ? natLine(lane, shape.decimals, lastShot) : sportLine(lane, shape.decimals, lastShot));
    }
    lines << QString();
    return lines;
}

QString blockText(const BlockShape& shape) {
    return blockLines(shape).join(QStringLiteral("\r\n"));
}

} // namespace bench
