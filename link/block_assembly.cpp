#include "link/block_assembly.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<QByteArrayView, 3> CompetitionTypes{"Sport", "Nat", "Mix"};

bool isLaneNumber(QByteArrayView field) {
    return !field.isEmpty() &&
           std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool startsLikeHeader(const QByteArray& text, bool wholeTypeNeeded) {
    const qsizetype lineEnd = text.indexOf("\r\n");
    const bool lineComplete = lineEnd >= 0;
    const QByteArray firstLine = lineComplete ? text.left(lineEnd) : text;
    const QList<QByteArray> fields = firstLine.split('|');
    // A competition has a name: a piece that starts with a bar or a line end is the rest of a line.
    if (fields.first().isEmpty()) {
        return false;
    }
    const bool typeComplete = fields.size() > 2 || (fields.size() == 2 && lineComplete);
    if (wholeTypeNeeded && !typeComplete) {
        return false;
    }
    if (fields.size() < 2) {
        // Only the first field so far: a lane number, or the start of a competition's name.
        return !isLaneNumber(fields.first());
    }
    const QByteArrayView type = fields.at(1);
    return std::any_of(CompetitionTypes.begin(), CompetitionTypes.end(), [&](QByteArrayView known) {
        return typeComplete ? type == known : known.startsWith(type);
    });
}

bool continuesBlock(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending) {
    if (soFar.isEmpty()) {
        return false;
    }
    if (!soFar.endsWith("\r\n")) {
        return refreshPending || !startsLikeHeader(arrival, true);
    }
    return refreshPending && !startsLikeHeader(arrival);
}
