// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// The received text of the latest block, the times of its pieces and the rules that frame it.
// The socket hands every arrival here; the display's refresh asks for the block's lines once the
// block has had time to arrive whole.
class Reception {
public:
    // A block that grows past this is refused whole: the list on screen stays.
    static constexpr qsizetype MaxBlockBytes = 4 * 1024 * 1024;
    // A refresh that finds the block still arriving waits this long again for its next piece...
    static constexpr int PieceWaitMs = 500;
    // ...but never longer than this since the block began.
    static constexpr int LongestBlockWaitMs = 5000;

    // What became of an arrival.
    enum class Taken {
        // It is part of the block to show.
        Block,
        // It belongs to a block refused before; nothing of it is kept.
        Dropped,
        // It made its block longer than the bound: the block is refused whole.
        OverBound,
    };

    // One arrival at clock time nowMs: it continues the block so far or replaces it; a header
    // line inside it starts a new block, dropping the text before.
    // refreshPending: the display's refresh is armed and has not read the block yet.
    Taken receive(const QByteArray& data, qint64 nowMs, bool refreshPending);
    // The block is refused: nothing of it, and no later piece of it, may join a block that comes
    // later; the next block begins with its header.
    void refuse();

    // Whether a refresh at nowMs should wait for more of the block.
    [[nodiscard]] bool stillArriving(qint64 nowMs) const;
    // The block's bytes become text and lines here: arrRader, read by the refresh. False, with
    // arrRader as it was, when there is no block to show (it was refused).
    bool readBlock();

    [[nodiscard]] const QByteArray& strMottaget() const { return m_strMottaget; }
    [[nodiscard]] const QStringList& arrRader() const { return m_arrRader; }

    // The framing rules, as pure functions of their inputs.
    // A block without its final CR LF whose last piece is recent, within the longest wait.
    [[nodiscard]] static bool stillArriving(const QByteArray& soFar, qint64 blockStartedMs,
                                            qint64 lastArrivalMs, qint64 nowMs);
    // Where the last header line of text begins, looking at the lines that begin at or after
    // from (a line start) except the first line of text; -1 when there is none. lastLineStart,
    // when given, learns where the text's last line begins.
    [[nodiscard]] static qsizetype lastHeaderStart(const QByteArray& text, qsizetype from,
                                                   qsizetype* lastLineStart = nullptr);
    // Where the first block in the text of a refused block begins: the first line that is a
    // header (the text's own start counts when atLineStart, or when it plainly begins a header);
    // -1 when there is none.
    [[nodiscard]] static qsizetype firstHeaderStart(const QByteArray& text, bool atLineStart);

private:
    // The new text of the block was appended at from: the newest header in it starts the block.
    void startAtNewestHeader(qsizetype from, qint64 nowMs);
    void refuseAfter(const QByteArray& data);

    QByteArray m_strMottaget;
    QStringList m_arrRader;
    // When the block being received began to arrive, and when its latest piece came (clock ms).
    qint64 m_blockStartedMs = 0;
    qint64 m_lastArrivalMs = 0;
    // Where the last line of the block so far begins.
    qsizetype m_lastLineStart = 0;
    // A block was refused: arrivals are dropped until a header begins the next.
    bool m_dropping = false;
    // The dropped text so far ended with a whole line.
    bool m_droppedToLineEnd = true;
};
