// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/block.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The faults that the feed can put into what it sends, for testing and rehearsal.
namespace feed {

enum class Malformed {
    None,
    MissingFields, // the header keeps only fields 0 to 2 (the display: error 9)
    LetterSquad,   // header field 3 becomes "A" (error 13)
    SquadOverflow, // header field 3 becomes 70000, beyond a 16-bit integer (error 6)
};

[[nodiscard]] std::optional<Malformed> malformedFromName(const QString& name);
[[nodiscard]] QString malformedName(Malformed kind);

// Fields that a data line has under --long-lines: more than the 17 (0 to 16) the display holds.
inline constexpr int kLongLineFields = 20;

struct ContentFaults {
    Malformed malformed = Malformed::None;
    bool longLines = false;
};

// The block with the content faults applied: the header changed as `malformed` says; with
// `longLines` every data line padded with fields "0" to kLongLineFields fields.
[[nodiscard]] Block applyContentFaults(Block block, const ContentFaults& faults);

// The bytes cut into `pieces` parts in order, as even as possible (earlier parts one byte longer
// where it does not divide); never an empty part, so fewer parts when there are fewer bytes.
// pieces <= 1 gives the bytes whole. The parts concatenate back to the bytes.
[[nodiscard]] QList<QByteArray> splitBytes(const QByteArray& bytes, int pieces);

} // namespace feed
