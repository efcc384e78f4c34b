// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/preview/sample_blocks.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

struct Shooter {
    const char* name;
    const char* club;
    const char* shooterClass;
};

// Names and clubs as they stand in a regional match; one name longer than its column.
constexpr std::array<Shooter, 21> Shooters{{
    {"Anna Lindqvist", "Borås PK", "Dam"},
    {"Erik Johansson", "Eskilstuna SKF", "Herr"},
    {"Maria Svensson", "Gävle SF", "Dam"},
    {"Lars Karlsson", "Luleå SK", "Vet"},
    {"Karin Nilsson", "Umeå PK", "Dam"},
    {"Per Andersson", "Västerås SF", "Herr"},
    {"Sofia Bergström", "Örebro SSK", "Jun"},
    {"Johan Eriksson", "Karlstad SK", "Herr"},
    {"Karl-Johan Wallenius-Frankenberg", "Falu SF", "Vet"},
    {"Mikael Olsson", "Kalmar SK", "Herr"},
    {"Ingrid Persson", "Sundsvall SF", "Vet"},
    {"Anders Gustafsson", "Lunds SK", "Herr"},
    {"Elin Pettersson", "Visby SF", "Jun"},
    {"Björn Jonsson", "Växjö SK", "Herr"},
    {"Sara Magnusson", "Uppsala SK", "Dam"},
    {"Henrik Lindberg", "Borås PK", "Herr"},
    {"Linnéa Axelsson", "Gävle SF", "Jun"},
    {"Olof Hedlund", "Luleå SK", "Vet"},
    {"Åsa Sandberg", "Umeå PK", "Dam"},
    {"Göran Öberg", "Örebro SSK", "Vet"},
    {"Maja Holmström", "Karlstad SK", "Jun"},
}};

// The same numbers at every run.
class Dice {
public:
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    unsigned long long m_state = 20240601ULL;
};

QString number(double value) {
    const double tenths = std::round(value * 10.0) / 10.0;
    QString text = QString::number(tenths, 'f', tenths == std::trunc(tenths) ? 0 : 1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QStringList laneFields(int lane, const QString& rowType, int shots) {
    const Shooter& shooter = Shooters.at(lane - 1);
    return {QString::number(lane),
            QString::fromUtf8(shooter.name),
            QString::fromUtf8(shooter.club),
            QString::fromUtf8(shooter.shooterClass),
            rowType,
            QString::number(shots)};
}

// Six series of ten shots; a 40-shot line has shot four. Decimal scoring reaches 109 a series.
QStringList sportLine(int lane, int shots, bool decimal, Dice& dice) {
    QStringList fields = laneFields(lane, QStringLiteral("Sport"), shots);
    const double level = decimal ? 99.5 + 5.0 * dice.next() : 91.0 + 8.0 * dice.next();
    double total40 = 0.0;
    double total60 = 0.0;
    for (int series = 1; series <= 6; ++series) {
        double value = 0.0;
        if (series <= 4 || shots == 60) {
            value = decimal ? std::round((level + 3.0 * dice.next() - 1.5) * 10.0) / 10.0
                            : std::min(100.0, std::round(level + 6.0 * dice.next() - 2.0));
        }
        fields << number(value);
        total60 += value;
        if (series <= 4) {
            total40 += value;
        }
    }
    fields << QStringLiteral("0") << QStringLiteral("0") << number(total40) << number(total60);
    return fields;
}

// Eight series of five shots and their total.
QStringList natLine(int lane, bool perfect, Dice& dice) {
    QStringList fields = laneFields(lane, QStringLiteral("Nat"), 40);
    const double level = 44.0 + 5.0 * dice.next();
    double total = 0.0;
    for (int series = 1; series <= 8; ++series) {
        const double value = perfect ? 50.0 : std::min(50.0, std::round(level + 4.0 * dice.next() - 1.5));
        fields << number(value);
        total += value;
    }
    fields << number(total) << QStringLiteral("0");
    return fields;
}

QString header(const QString& type, bool tiondelar) {
    return QStringList{QStringLiteral("Länsmästerskap"),
                       type,
                       QStringLiteral("Dag 1"),
                       QStringLiteral("3"),
                       QStringLiteral("1"),
                       tiondelar ? QStringLiteral("1") : QStringLiteral("0"),
                       QStringLiteral("52")}
        .join(QLatin1Char('|'));
}

} // namespace

QByteArray sampleBlock(const QString& type) {
    Dice dice;
    QStringList lines;
    if (type == QStringLiteral("nat")) {
        lines << header(QStringLiteral("Nat"), false);
        for (int lane = 1; lane <= 21; ++lane) {
            lines << natLine(lane, lane == 6, dice).join(QLatin1Char('|'));
        }
    } else if (type == QStringLiteral("mix")) {
        lines << header(QStringLiteral("Mix"), false);
        for (int lane = 1; lane <= 21; ++lane) {
            const QStringList line = lane % 3 == 0 ? natLine(lane, lane == 9, dice)
                                                   : sportLine(lane, lane % 2 == 0 ? 40 : 60, false, dice);
            lines << line.join(QLatin1Char('|'));
        }
    } else {
        lines << header(QStringLiteral("Sport"), true);
        for (int lane = 1; lane <= 21; ++lane) {
            lines << sportLine(lane, lane % 5 == 0 ? 40 : 60, true, dice).join(QLatin1Char('|'));
        }
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray sampleUpdate(const QString& type) {
    QStringList lines = QString::fromUtf8(sampleBlock(type)).split(QStringLiteral("\r\n"));
    QStringList header = lines[0].split(QLatin1Char('|'));
    // Field 4: the same list, updated in place.
    header[4] = QStringLiteral("0");
    lines[0] = header.join(QLatin1Char('|'));
    const auto add = [](QStringList& fields, int field, double delta) {
        QString text = fields[field];
        fields[field] = number(text.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() + delta);
    };
    for (const int lane : {1, 6, 11, 18}) {
        QStringList fields = lines[lane].split(QLatin1Char('|'));
        if (fields[4] == QStringLiteral("Nat")) {
            const double delta = fields[13] == QStringLiteral("50") ? -1.0 : 1.0;
            add(fields, 13, delta);
            add(fields, 14, delta);
        } else if (fields[5] == QStringLiteral("60")) {
            const double delta =
                fields[11].contains(QLatin1Char(',')) || type == QStringLiteral("sport") ? 0.6 : 1.0;
            add(fields, 11, delta);
            add(fields, 15, delta);
        } else {
            add(fields, 8, 1.0);
            add(fields, 14, 1.0);
        }
        lines[lane] = fields.join(QLatin1Char('|'));
    }
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}
