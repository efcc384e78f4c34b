// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QStringList>

// What the display's refresh gets when it asks reception for the block, once per refresh: wait
// for more of it, no block to show (none came, it was refused, or it was shown already), or the
// block's lines, split at every CR LF (arrRader).
struct BlockTake {
    enum class Answer { Wait, NoBlock, Lines };
    Answer answer = Answer::NoBlock;
    QStringList lines;
};
