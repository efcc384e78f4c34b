// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The fields of the shortest lane line the server writes (a Nat line, fields 0 to 14). A header
// line has fewer; a lane line may never be read as one.
inline constexpr qsizetype LaneLineFields = 15;

// Whether a line is a block's header line: competition|type|..., the type exactly "Sport", "Nat"
// or "Mix", with fewer fields than a lane line. A line that is not whole yet (its CR LF still to
// come) counts as a header once its type is whole, unless its first field is a lane number: it
// may still be the beginning of a lane line.
[[nodiscard]] bool isHeaderLine(QByteArrayView line, bool whole);

// TCP keeps no send boundaries: the server's block may come as several arrivals, and the last
// line of every block ends with CR LF like all the others. Whether an arrival continues the block
// received so far, or starts a new one that replaces it:
// - while the text so far has not ended with CR LF, the block is not whole yet: an arrival before
//   the refresh continues it, and so does one after a refresh that came too early, unless it
//   plainly starts a new block with a header line and its type;
// - once it has ended with CR LF, an arrival continues it unless it starts with a header line:
//   lanes that come after the refresh belong to the block on screen, and a second whole block
//   replaces the first.
[[nodiscard]] bool continuesBlock(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending);

// Whether text begins like a block's header line (see isHeaderLine). A piece too short to tell
// counts as a header when its first field is a name rather than a lane number, unless only a
// whole type shows it is one.
[[nodiscard]] bool startsLikeHeader(const QByteArray& text, bool wholeTypeNeeded = false);
