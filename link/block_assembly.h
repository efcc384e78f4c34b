#pragma once

#include <QByteArray>

// TCP keeps no send boundaries: the server's block may come as several arrivals, and the last
// line of every block ends with CR LF like all the others. Whether an arrival continues the block
// received so far, or starts a new one that replaces it:
// - while the text so far has not ended with CR LF, the block is not whole yet: an arrival before
//   the refresh continues it, and so does one after a refresh that came too early, unless it
//   plainly starts a new block with a header line and its type;
// - once it has ended with CR LF, an arrival before the refresh continues it only when it starts
//   with a lane line rather than a header line, so that two whole blocks within the refresh's
//   half second still show only the second.
[[nodiscard]] bool continuesBlock(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending);

// Whether text begins like a block's header line: competition|type|..., the type "Sport", "Nat"
// or "Mix". A lane line begins with its lane number instead. A piece too short to tell counts
// as a header, unless only a whole type shows it is one.
[[nodiscard]] bool startsLikeHeader(const QByteArray& text, bool wholeTypeNeeded = false);
