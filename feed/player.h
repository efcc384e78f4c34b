// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/encoding.h"
#include "feed/faults.h"
#include "feed/scenario.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace feed {

// What the player asks the program to do next.
struct Action {
    enum class Kind {
        Send,  // write `bytes` to the clients
        Pause, // wait `pauseMs`, then ask again
        End,   // the scenario is over (never with --loop); asking again gives End again
    };
    Kind kind = Kind::End;
    QByteArray bytes;
    bool blockStart = false; // Send: the first piece of a block
    bool blockEnd = false;   // Send: the last piece; the block is complete with it
    int pauseMs = 0;
    int blockNumber = 0; // Send: the block's number in the scenario, from 1
    QString note;        // Send: the block's step note

    bool operator==(const Action&) const = default;
};

struct PlayerOptions {
    Encoding encoding = Encoding::Utf8;
    ContentFaults faults;
    int pieces = 1;            // --split N; 1 = whole blocks
    bool bytewise = false;     // --bytewise: one piece per byte
    int piecePauseMs = 50;     // pause between two pieces of a block
    bool loop = false;         // start again after the last step
    int defaultPauseMs = 2000; // between two blocks that have no pause step between them (--interval)
    // --merge-every N: every Nth block begun goes out in one piece with the block after it (when
    // no pause step parts them), as from a server that writes two blocks back to back and a
    // kernel that joins them into one arrival. 0 = never.
    int mergeEvery = 0;
};

// Plays a scenario as a sequence of actions. It knows no clock and no socket: the program drives it
// with a timer (FeedServer), a test steps it directly and adds up the pauses in virtual time.
//
// A block step becomes Send actions (one, or one per piece with Pause actions of piecePauseMs
// between them); a pause step becomes a Pause action. A block that directly follows another block
// (no pause step between them, also across the loop's wrap) is preceded by a Pause of
// defaultPauseMs, so that two blocks never run together into one arrival, unless mergeEvery
// makes them. A merged pair is one block as far as pieces, numbers and the current block go: the
// second block's number, and the second block alone for a client that connects later.
class Player {
public:
    Player(Scenario scenario, PlayerOptions options);

    [[nodiscard]] Action nextAction();

    // The whole bytes of the block whose sending began last (the one that a client connecting now
    // is given at once); empty before the first block.
    [[nodiscard]] const QByteArray& currentBlock() const { return current_; }
    [[nodiscard]] int currentBlockNumber() const { return currentNumber_; }
    // Blocks begun so far, counting each round of a loop.
    [[nodiscard]] int blocksBegun() const { return begun_; }
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] const Scenario& scenario() const { return scenario_; }
    [[nodiscard]] const PlayerOptions& options() const { return options_; }

    // A block as it goes on the wire: content faults applied, encoded.
    [[nodiscard]] static QByteArray render(const Block& block, const PlayerOptions& options);

private:
    Scenario scenario_;
    PlayerOptions options_;
    QList<Action> pending_;
    qsizetype index_ = 0;
    bool lastWasBlock_ = false;
    bool finished_ = false;
    QByteArray current_;
    int currentNumber_ = 0;
    int begun_ = 0;
    QList<int> blockNumbers_; // per step, the block's number (0 for a pause)
};

} // namespace feed
