// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/block.h"

#include <QList>
#include <QString>

namespace feed {

// One step of a scenario: send a block, or pause.
struct Step {
    enum class Kind { Block, Pause };
    Kind kind = Kind::Block;
    Block block;     // Kind::Block
    int pauseMs = 0; // Kind::Pause
    QString note;    // what the step is, for the log ("Länsmästerskap, skjutlag 1, serie 2", "line 12")

    [[nodiscard]] static Step send(Block b, QString note = {}) {
        Step s;
        s.kind = Kind::Block;
        s.block = std::move(b);
        s.note = std::move(note);
        return s;
    }
    [[nodiscard]] static Step pause(int ms) {
        Step s;
        s.kind = Kind::Pause;
        s.pauseMs = ms;
        return s;
    }
};

struct Scenario {
    QString name;
    QList<Step> steps;

    [[nodiscard]] int blockCount() const;
};

} // namespace feed
