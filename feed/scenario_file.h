// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/scenario.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The plain-text scenario file (docs/feed.md, "kvalvy-feed --help"):
//
//   # comment (a line whose first non-blank character is "#", anywhere)
//   pause 2.5            wait 2.5 seconds ("." or "," as decimal separator, 0 to 86400, optional "s")
//   Länsmästerskap|Sport|Dag 1|3|1|0|52        a line that is none of these starts a block: its header
//   1|Anna Ek|Sköldinge SKF|C1|Sport|60|...     the following lines are the block's lines, sent as written
//   ---                  ends the block (so does the end of the file)
//
// Blank lines are skipped. Inside a block, "pause" and "#" lines are not block text ("pause" there is
// an error). Two blocks without a pause line between them are sent --interval apart; "pause 0" sends
// them back to back. A line with a "|" is never a directive.
namespace feed {

inline constexpr int kMaxPauseMs = 86'400'000;

struct ParseResult {
    bool ok = false;
    Scenario scenario;
    QString error;        // "FILE:LINE: what is wrong" when !ok
    QStringList warnings; // "FILE:LINE: ..." for lines that the display will not read as meant
};

// `source` names the file in messages.
[[nodiscard]] ParseResult parseScenario(const QByteArray& text, const QString& source);
[[nodiscard]] ParseResult loadScenarioFile(const QString& path);

// A scenario written in the file format; parseScenario reads it back to the same steps.
[[nodiscard]] QString scenarioToText(const Scenario& scenario);

// "2.5" or "2,5" (seconds, optional trailing "s") to milliseconds; nullopt when it is no such number.
[[nodiscard]] std::optional<int> parseSeconds(const QString& text, int maxMs = kMaxPauseMs);

} // namespace feed
