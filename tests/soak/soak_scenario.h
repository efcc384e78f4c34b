// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The soak's scenario: 1000 blocks that the feed plays in a loop, in groups of 50 that share a
// competition and a squad (updated in place), Sport, Nat and Mix in turn, every fourth group a
// list of 25 lanes that turns its pages. Every block's caption field and names carry its number,
// so that the list on screen tells which block it is; some headers are malformed on purpose.
namespace soak {

inline constexpr int Blocks = 1000;
inline constexpr int GroupSize = 50;

[[nodiscard]] inline int groupOf(int block) {
    return (block - 1) / GroupSize;
}
[[nodiscard]] inline QString typeOf(int block) {
    static const QStringList types{QStringLiteral("Sport"), QStringLiteral("Nat"), QStringLiteral("Mix")};
    return types[(groupOf(block) / 4) % 3];
}
[[nodiscard]] inline int lanesOf(int block) {
    return groupOf(block) % 4 == 3 ? 25 : 3;
}
// A header of three fields (error 9), never the first block of a group.
[[nodiscard]] inline bool isMalformed(int block) {
    return block % 97 == 0 && block % GroupSize != 1;
}
[[nodiscard]] inline QString captionOf(int block) {
    return QStringLiteral(" - Omgång %1").arg(block);
}
[[nodiscard]] inline QStringList namesOf(int block) {
    QStringList names;
    for (int lane = 1; lane <= lanesOf(block); ++lane) {
        names << QStringLiteral("Skytt %1.%2").arg(block).arg(lane);
    }
    return names;
}

[[nodiscard]] inline QString laneLine(int block, int lane, bool sport) {
    QStringList fields{QString::number(lane),
                       QStringLiteral("Skytt %1.%2").arg(block).arg(lane),
                       QStringLiteral("Soakklubben"),
                       QStringLiteral("C"),
                       sport ? QStringLiteral("Sport") : QStringLiteral("Nat"),
                       sport ? QStringLiteral("60") : QStringLiteral("40")};
    const int series = sport ? 6 : 8;
    int total = 0;
    int total40 = 0;
    for (int k = 1; k <= series; ++k) {
        const int result = (sport ? 90 : 40) + (block + lane + k) % 11;
        total += result;
        total40 += k <= 4 ? result : 0;
        fields << QString::number(result);
    }
    if (sport) {
        fields << QStringLiteral("0") << QStringLiteral("0") << QString::number(total40);
    }
    fields << QString::number(total);
    return fields.join(QLatin1Char('|'));
}

[[nodiscard]] inline QByteArray scenarioText() {
    QString text = QStringLiteral("# kvalvy_soak's scenario, played with --loop\n");
    for (int block = 1; block <= Blocks; ++block) {
        const QString type = typeOf(block);
        const QString competition = QStringLiteral("Soak ") + type;
        if (isMalformed(block)) {
            text += QStringLiteral("%1|%2|Omgång %3\n").arg(competition, type).arg(block);
        } else {
            text += QStringLiteral("%1|%2|Omgång %3|%4|%5|0|52\n")
                        .arg(competition, type)
                        .arg(block)
                        .arg(groupOf(block) + 1)
                        .arg(block % GroupSize == 1 ? 1 : 0);
        }
        for (int lane = 1; lane <= lanesOf(block); ++lane) {
            const bool sport =
                type == QStringLiteral("Sport") || (type == QStringLiteral("Mix") && lane % 2 == 1);
            text += laneLine(block, lane, sport) + QLatin1Char('\n');
        }
        text += QStringLiteral("---\n");
    }
    return text.toUtf8();
}

} // namespace soak
