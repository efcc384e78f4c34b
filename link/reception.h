// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "link/block_assembly.h"
#include "platform/block_take.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// The received text of the latest block on one connection, the times of its pieces, and the
// framing rules applied to every arrival (link/block_assembly.h, the rule table in
// docs/architecture.md). The socket hands every arrival here; the display's refresh takes the
// block's lines once per refresh.
class Reception {
public:
    static constexpr qsizetype MaxBlockBytes = framing::MaxBlockBytes;
    static constexpr int PieceWaitMs = framing::PieceWaitMs;
    static constexpr int LongestBlockWaitMs = framing::LongestBlockWaitMs;

    // What became of an arrival.
    enum class Taken {
        // It began or continued a block, or a line that may begin one: the refresh is to take it.
        Block,
        // Nothing of it is kept: lanes with no block arriving to continue, text that is no
        // block, or the rest of a line refused before.
        Dropped,
        // It made its block longer than the bound: the block is refused whole.
        OverBound,
    };

    // A new connection: nothing received. What a closed connection left never joins its text.
    void connectionStarted();
    // The connection has ended: a line it left cut is dropped; the whole lines stay, for the
    // refresh that may still be due.
    void connectionEnded();
    // One arrival at clock time nowMs.
    Taken receive(const QByteArray& data, qint64 nowMs);
    // The block is refused (no display to show it): nothing of it, and no later piece of it,
    // may join a block that comes later.
    void refuse();
    // The refresh at nowMs asks for the block: wait for more of it, no block (none new since the
    // last take), or its lines, which also become arrRader.
    BlockTake take(qint64 nowMs);

    [[nodiscard]] framing::State state(qint64 nowMs) const;
    // The text of the block so far, from its header line.
    [[nodiscard]] const QByteArray& strMottaget() const { return m_block; }
    // The lines of the block the refresh took last.
    [[nodiscard]] const QStringList& arrRader() const { return m_arrRader; }

    // A block without its final CR LF whose last piece is recent, within the longest wait.
    [[nodiscard]] static bool stillArriving(const QByteArray& soFar, qint64 blockStartedMs,
                                            qint64 lastArrivalMs, qint64 nowMs) {
        return framing::refreshWaits(soFar, blockStartedMs, lastArrivalMs, nowMs);
    }

private:
    // No block to continue: the text's first header line begins the next block; the lines
    // before it are dropped, and a line not yet whole is kept until it can be told apart.
    Taken beginBlock(const QByteArray& text, qint64 startedMs, qint64 nowMs);
    // The block's text from from (a line start) on has come: the newest header line in it
    // begins the block anew (two blocks in one arrival, or a block right after another).
    void startAtNewestHeader(qsizetype from, qint64 nowMs);
    [[nodiscard]] Taken checkBound(const QByteArray& data);
    void dropAfter(const QByteArray& data);
    // Tells the log once, until a block begins, that text was dropped.
    void tellDropped(framing::LineKind kind);

    // The block: text from its header line.
    QByteArray m_block;
    // The block changed since the refresh last took it.
    bool m_fresh = false;
    qint64 m_blockStartedMs = 0;
    qint64 m_lastPieceMs = 0;
    // Where the block's last line begins.
    qsizetype m_lastLineStart = 0;
    // A line begun while no block was arriving, not whole yet: it may be a header.
    QByteArray m_loose;
    qint64 m_looseStartedMs = 0;
    qint64 m_looseLastPieceMs = 0;
    // The text received so far ended inside a line that was dropped or refused: the rest of
    // that line, up to its CR LF, is dropped too.
    bool m_skipToLineEnd = false;
    bool m_toldLanes = false;
    bool m_toldJunk = false;
    QStringList m_arrRader;
};
