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

QString sportLine(int lane, bool decimals, bool lastShot) {
    QStringList fields = laneFields(lane, QStringLiteral("Sport"), 60);
    double total40 = 0.0;
    double total60 = 0.0;
    for (int series = 1; series <= 6; ++series) {
        double value = decimals ? std::round(seriesValue(lane, series, 109.0, 9.0) * 10.0) / 10.0
                                : std::round(seriesValue(lane, series, 100.0, 10.0));
        if (series == 6 && !lastShot) {
            value = 0.0;
        }
        fields << resultText(value);
        total60 += value;
        total40 += series <= 4 ? value : 0.0;
    }
    fields << QStringLiteral("0") << QStringLiteral("0") << resultText(total40) << resultText(total60);
    return fields.join(QLatin1Char('|'));
}

QString natLine(int lane, bool decimals, bool lastShot) {
    QStringList fields = laneFields(lane, QStringLiteral("Nat"), 40);
    double total = 0.0;
    for (int series = 1; series <= 8; ++series) {
        double value = decimals ? std::round(seriesValue(lane, series, 54.5, 5.0) * 10.0) / 10.0
                                : std::round(seriesValue(lane, series, 50.0, 6.0));
        if (series == 8 && !lastShot) {
            value = 0.0;
        }
        fields << resultText(value);
        total += value;
    }
    fields << resultText(total) << QStringLiteral("0");
    return fields.join(QLatin1Char('|'));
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
