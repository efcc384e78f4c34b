// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/player.h"

#include <algorithm>

namespace feed {

Player::Player(Scenario scenario, PlayerOptions options)
    : scenario_(std::move(scenario))
    , options_(options) {
    int number = 0;
    for (const Step& step : scenario_.steps) {
        blockNumbers_ << (step.kind == Step::Kind::Block ? ++number : 0);
    }
}

QByteArray Player::render(const Block& block, const PlayerOptions& options) {
    return encode(blockText(applyContentFaults(block, options.faults)), options.encoding);
}

Action Player::nextAction() {
    if (!pending_.isEmpty()) {
        return pending_.takeFirst();
    }
    if (finished_) {
        return {};
    }
    if (index_ >= scenario_.steps.size()) {
        if (!options_.loop || scenario_.blockCount() == 0) {
            finished_ = true;
            return {};
        }
        index_ = 0;
    }
    const Step& step = scenario_.steps.at(index_);
    if (step.kind == Step::Kind::Pause) {
        ++index_;
        lastWasBlock_ = false;
        Action pause;
        pause.kind = Action::Kind::Pause;
        pause.pauseMs = std::max(0, step.pauseMs);
        return pause;
    }
    if (lastWasBlock_) {
        lastWasBlock_ = false;
        Action pause;
        pause.kind = Action::Kind::Pause;
        pause.pauseMs = std::max(0, options_.defaultPauseMs);
        return pause;
    }
    QByteArray bytes = render(step.block, options_);
    QString note = step.note;
    current_ = bytes;
    currentNumber_ = blockNumbers_.at(index_);
    ++begun_;
    ++index_;
    lastWasBlock_ = true;
    const bool merge = options_.mergeEvery > 0 && begun_ % options_.mergeEvery == 0 &&
                       index_ < scenario_.steps.size() &&
                       scenario_.steps.at(index_).kind == Step::Kind::Block;
    if (merge) {
        current_ = render(scenario_.steps.at(index_).block, options_);
        bytes += current_;
        currentNumber_ = blockNumbers_.at(index_);
        note = QStringLiteral("%1 (in one piece with block %2)")
                   .arg(scenario_.steps.at(index_).note)
                   .arg(blockNumbers_.at(index_ - 1));
        ++begun_;
        ++index_;
    }

    const int pieces =
        options_.bytewise ? static_cast<int>(std::min<qsizetype>(bytes.size(), 1 << 30)) : options_.pieces;
    const QList<QByteArray> parts = splitBytes(bytes, pieces);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            Action pause;
            pause.kind = Action::Kind::Pause;
            pause.pauseMs = std::max(0, options_.piecePauseMs);
            pending_ << pause;
        }
        Action send;
        send.kind = Action::Kind::Send;
        send.bytes = parts.at(i);
        send.blockStart = i == 0;
        send.blockEnd = i == parts.size() - 1;
        send.blockNumber = currentNumber_;
        send.note = note;
        pending_ << send;
    }
    return pending_.takeFirst();
}

} // namespace feed
