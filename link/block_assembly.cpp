// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/block_assembly.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<QByteArrayView, 3> CompetitionTypes{"Sport", "Nat", "Mix"};

bool isLaneNumber(QByteArrayView field) {
    return !field.isEmpty() &&
           std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isCompetitionType(QByteArrayView field) {
    return std::find(CompetitionTypes.begin(), CompetitionTypes.end(), field) != CompetitionTypes.end();
}

bool beginsCompetitionType(QByteArrayView piece) {
    return std::any_of(CompetitionTypes.begin(), CompetitionTypes.end(),
                       [&](QByteArrayView known) { return known.startsWith(piece); });
}

// The first two fields of a line: its name, and its type so far (whole once a bar follows it).
struct FirstFields {
    QByteArrayView name;
    QByteArrayView type;
    bool hasType = false;
    bool typeWhole = false;
};

FirstFields firstFields(QByteArrayView line) {
    FirstFields found;
    const qsizetype bar1 = line.indexOf('|');
    found.name = bar1 < 0 ? line : line.first(bar1);
    if (bar1 < 0) {
        return found;
    }
    found.hasType = true;
    const qsizetype bar2 = line.indexOf('|', bar1 + 1);
    found.typeWhole = bar2 >= 0;
    found.type = bar2 < 0 ? line.sliced(bar1 + 1) : line.sliced(bar1 + 1, bar2 - bar1 - 1);
    return found;
}

} // namespace

bool isHeaderLine(QByteArrayView line, bool whole) {
    const FirstFields fields = firstFields(line);
    // A competition has a name: a line that starts with a bar is the rest of a line.
    if (fields.name.isEmpty() || !fields.hasType || !isCompetitionType(fields.type)) {
        return false;
    }
    if (!whole) {
        return fields.typeWhole && !isLaneNumber(fields.name);
    }
    return line.count('|') + 1 < LaneLineFields;
}

bool startsLikeHeader(const QByteArray& text, bool wholeTypeNeeded) {
    const qsizetype lineEnd = text.indexOf("\r\n");
    if (lineEnd >= 0) {
        return isHeaderLine(QByteArrayView(text).first(lineEnd), true);
    }
    const FirstFields fields = firstFields(text);
    // A lane line begins with its lane number, and the rest of a line with a bar or nothing.
    if (fields.name.isEmpty() || isLaneNumber(fields.name)) {
        return false;
    }
    if (!fields.hasType) {
        return !wholeTypeNeeded;
    }
    if (!fields.typeWhole) {
        return !wholeTypeNeeded && beginsCompetitionType(fields.type);
    }
    return isCompetitionType(fields.type);
}

bool continuesBlock(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending) {
    if (soFar.isEmpty()) {
        return false;
    }
    if (!soFar.endsWith("\r\n")) {
        return refreshPending || !startsLikeHeader(arrival, true);
    }
    return !startsLikeHeader(arrival);
}
