// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/faults.h"

#include <algorithm>

namespace feed {

std::optional<Malformed> malformedFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QStringLiteral("missing-fields")) {
        return Malformed::MissingFields;
    }
    if (n == QStringLiteral("letter-squad")) {
        return Malformed::LetterSquad;
    }
    if (n == QStringLiteral("squad-overflow")) {
        return Malformed::SquadOverflow;
    }
    if (n == QStringLiteral("none")) {
        return Malformed::None;
    }
    return std::nullopt;
}

QString malformedName(Malformed kind) {
    switch (kind) {
    case Malformed::None:
        return QStringLiteral("none");
    case Malformed::MissingFields:
        return QStringLiteral("missing-fields");
    case Malformed::LetterSquad:
        return QStringLiteral("letter-squad");
    case Malformed::SquadOverflow:
        return QStringLiteral("squad-overflow");
    }
    return {};
}

Block applyContentFaults(Block block, const ContentFaults& faults) {
    if (block.lines.isEmpty()) {
        return block;
    }
    QStringList& header = block.lines.first();
    switch (faults.malformed) {
    case Malformed::None:
        break;
    case Malformed::MissingFields:
        while (header.size() < 3) {
            header << QString();
        }
        header = header.mid(0, 3);
        break;
    case Malformed::LetterSquad:
    case Malformed::SquadOverflow:
        while (header.size() < 4) {
            header << QString();
        }
        header[3] =
            faults.malformed == Malformed::LetterSquad ? QStringLiteral("A") : QStringLiteral("70000");
        break;
    }
    if (faults.longLines) {
        for (qsizetype i = 1; i < block.lines.size(); ++i) {
            QStringList& line = block.lines[i];
            while (line.size() < kLongLineFields) {
                line << QStringLiteral("0");
            }
        }
    }
    return block;
}

QList<QByteArray> splitBytes(const QByteArray& bytes, int pieces) {
    if (pieces <= 1 || bytes.size() <= 1) {
        return {bytes};
    }
    const qsizetype n = std::min<qsizetype>(pieces, bytes.size());
    const qsizetype base = bytes.size() / n;
    const qsizetype longer = bytes.size() % n;
    QList<QByteArray> parts;
    parts.reserve(n);
    qsizetype at = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype size = base + (i < longer ? 1 : 0);
        parts << bytes.mid(at, size);
        at += size;
    }
    return parts;
}

} // namespace feed
