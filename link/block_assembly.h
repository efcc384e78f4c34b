// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// The framing of received text into blocks, as pure functions: one function per column of the
// rule table in docs/architecture.md ("Reception's rule table"). TCP keeps no send boundaries, so
// a block may come in pieces, two blocks in one arrival, and text may come that is no block.
namespace framing {

// A block that grows past this is refused whole: the list on screen stays.
inline constexpr qsizetype MaxBlockBytes = 4 * 1024 * 1024;
// The refresh wait: pieces that follow each other within it belong to one block arriving, and a
// refresh that finds a line cut waits this long again for its next piece...
inline constexpr int PieceWaitMs = 500;
// ...but never longer than this since the block began.
inline constexpr int LongestBlockWaitMs = 5000;

// What a whole line (its CR LF come, or no more coming) is when it might begin a block.
enum class LineKind {
    // A line the header reading reads: at least two fields, a competition name or a type, and
    // not a lane line. Type in any letter case, an unknown type, fields beyond 6: all headers.
    Header,
    // A lane line: its field 0 a lane number, and its field 3 no squad number (or its field 4 a
    // row type, "Sport" or "Nat").
    Lane,
    // Neither: an empty line, a line of one field, a line of bars with no name and no type.
    Junk,
};
[[nodiscard]] LineKind lineKind(QByteArrayView line);
// A header as the server writes it: a type exactly "Sport", "Nat" or "Mix", a squad number, at
// most seven fields. Only such a line may begin a block where the rest of a refused line might
// stand instead.
[[nodiscard]] bool isPlainHeader(QByteArrayView line);

// The states of reception on one connection.
enum class State {
    // Nothing received since the connection began (or the block before was refused).
    NothingReceived,
    // A block arriving: its last piece did not end a line, or came less than PieceWaitMs ago.
    BlockArriving,
    // A block complete: its last piece ended a line at least PieceWaitMs ago.
    BlockComplete,
};
[[nodiscard]] State stateOf(const QByteArray& block, qint64 lastPieceMs, qint64 nowMs);

// What a line that begins in a state does.
enum class Rule {
    // It begins a new block; text before it is no longer part of any block.
    StartsBlock,
    // It is the next line of the block arriving.
    Continues,
    // It is dropped: no block arriving to continue, and no header.
    Dropped,
};
[[nodiscard]] Rule ruleFor(State state, LineKind kind);

// Whether a refresh at nowMs waits for more of a block: its last line is cut, its last piece is
// recent, and it began less than LongestBlockWaitMs ago.
[[nodiscard]] bool refreshWaits(const QByteArray& block, qint64 startedMs, qint64 lastPieceMs, qint64 nowMs);

} // namespace framing
