// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/block_assembly.h"

#include "model/competition_type.h"
#include "platform/number_conversion.h"

#include <QString>

#include <algorithm>
#include <array>

namespace framing {

namespace {

bool isLaneNumber(QByteArrayView field) {
    return !field.isEmpty() &&
           std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isRowType(QByteArrayView field) {
    return field == competitionType::bytes(competitionType::Sport) ||
           field == competitionType::bytes(competitionType::Nat);
}

bool isNumber(QByteArrayView field) {
    return textToNumber(QString::fromLatin1(field)).has_value();
}

// The first five fields of a line, and how many fields it has.
struct Fields {
    std::array<QByteArrayView, 5> first;
    qsizetype count = 0;
};

Fields fieldsOf(QByteArrayView line) {
    Fields fields;
    qsizetype start = 0;
    while (true) {
        const qsizetype bar = line.indexOf('|', start);
        const qsizetype end = bar < 0 ? line.size() : bar;
        if (fields.count < qsizetype(fields.first.size())) {
            fields.first[fields.count] = line.sliced(start, end - start);
        }
        ++fields.count;
        if (bar < 0) {
            return fields;
        }
        start = bar + 1;
    }
}

} // namespace

LineKind lineKind(QByteArrayView line) {
    const Fields fields = fieldsOf(line);
    if (fields.count < 2) {
        return LineKind::Junk;
    }
    if (isLaneNumber(fields.first[0]) &&
        (fields.count < 4 || isRowType(fields.first[4]) || !isNumber(fields.first[3]))) {
        return LineKind::Lane;
    }
    if (fields.first[0].isEmpty() && fields.first[1].isEmpty()) {
        return LineKind::Junk;
    }
    return LineKind::Header;
}

bool isPlainHeader(QByteArrayView line) {
    const Fields fields = fieldsOf(line);
    const QByteArrayView type = fields.first[1];
    return lineKind(line) == LineKind::Header && fields.count <= 7 && fields.count >= 4 &&
           (isRowType(type) || type == competitionType::bytes(competitionType::Mix)) &&
           isNumber(fields.first[3]);
}

State stateOf(const QByteArray& block, qint64 lastPieceMs, qint64 nowMs) {
    if (block.isEmpty()) {
        return State::NothingReceived;
    }
    if (!block.endsWith("\r\n") || nowMs - lastPieceMs < PieceWaitMs) {
        return State::BlockArriving;
    }
    return State::BlockComplete;
}

Rule ruleFor(State state, LineKind kind) {
    if (kind == LineKind::Header) {
        return Rule::StartsBlock;
    }
    return state == State::BlockArriving ? Rule::Continues : Rule::Dropped;
}

bool refreshWaits(const QByteArray& block, qint64 startedMs, qint64 lastPieceMs, qint64 nowMs) {
    return !block.isEmpty() && !block.endsWith("\r\n") && nowMs - lastPieceMs < PieceWaitMs &&
           nowMs - startedMs < LongestBlockWaitMs;
}

} // namespace framing
