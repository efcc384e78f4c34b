// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/reception.h"

#include "link/block_split.h"
#include "link/link_log.h"
#include "platform/text_decoding.h"

#include <utility>

using framing::LineKind;
using framing::Rule;
using framing::State;

namespace {

const QByteArray CrLf = QByteArrayLiteral("\r\n");

// The line of text that begins at start, and whether its CR LF has come.
struct Line {
    QByteArrayView text;
    bool whole = false;
    qsizetype next = -1; // where the following line begins
};

Line lineAt(const QByteArray& text, qsizetype start) {
    const qsizetype end = text.indexOf(CrLf, start);
    if (end < 0) {
        return {QByteArrayView(text).sliced(start), false, -1};
    }
    return {QByteArrayView(text).sliced(start, end - start), true, end + 2};
}

} // namespace

void Reception::connectionStarted() {
    m_block.clear();
    m_fresh = false;
    m_lastLineStart = 0;
    m_loose.clear();
    m_skipToLineEnd = false;
}

void Reception::connectionEnded() {
    // A line cut by the end of its connection never gets its end: it is no line of any block.
    m_loose.clear();
    if (!m_block.endsWith(CrLf)) {
        m_block.truncate(m_lastLineStart);
        if (m_block.isEmpty()) {
            m_fresh = false;
        }
    }
    m_skipToLineEnd = false;
}

State Reception::state(qint64 nowMs) const {
    return framing::stateOf(m_block, m_lastPieceMs, nowMs);
}

Reception::Taken Reception::receive(const QByteArray& data, qint64 nowMs) {
    if (data.isEmpty()) {
        return Taken::Dropped;
    }
    if (m_loose.isEmpty() && state(nowMs) == State::BlockArriving) {
        const qsizetype appendedAt = m_lastLineStart;
        m_block.append(data);
        m_lastPieceMs = nowMs;
        m_fresh = true;
        startAtNewestHeader(appendedAt, nowMs);
        return checkBound(data);
    }
    if (!m_loose.isEmpty()) {
        // The rest of a line begun: whatever it holds, it is that line.
        const QByteArray text = m_loose + data;
        m_loose.clear();
        return beginBlock(text, m_looseStartedMs, nowMs);
    }
    return beginBlock(data, nowMs, nowMs);
}

Reception::Taken Reception::beginBlock(const QByteArray& text, qint64 startedMs, qint64 nowMs) {
    const State before = state(nowMs);
    qsizetype start = 0;
    if (m_skipToLineEnd) {
        // The rest of a line refused before, unless the text plainly begins a block of its own.
        const qsizetype end = text.indexOf(CrLf);
        if (end >= 0 && framing::isPlainHeader(QByteArrayView(text).first(end))) {
            m_skipToLineEnd = false;
        } else if (end < 0) {
            return Taken::Dropped;
        } else {
            m_skipToLineEnd = false;
            start = end + 2;
        }
    }
    while (start < text.size()) {
        const Line line = lineAt(text, start);
        if (!line.whole) {
            // Told apart when its CR LF comes, or when the refresh finds it no longer arriving.
            m_loose = text.mid(start);
            m_looseStartedMs = start == 0 ? startedMs : nowMs;
            m_looseLastPieceMs = nowMs;
            if (m_loose.size() > MaxBlockBytes) {
                m_loose.clear();
                dropAfter(text);
                return Taken::OverBound;
            }
            return Taken::Block;
        }
        const LineKind kind = framing::lineKind(line.text);
        if (framing::ruleFor(before, kind) == Rule::StartsBlock) {
            m_block = text.mid(start);
            m_blockStartedMs = start == 0 ? startedMs : nowMs;
            m_lastPieceMs = nowMs;
            m_lastLineStart = 0;
            m_fresh = true;
            m_toldLanes = false;
            m_toldJunk = false;
            startAtNewestHeader(0, nowMs);
            return checkBound(text);
        }
        tellDropped(kind);
        start = line.next;
    }
    return Taken::Dropped;
}

void Reception::startAtNewestHeader(qsizetype from, qint64 nowMs) {
    qsizetype newest = -1;
    qsizetype last = from;
    for (qsizetype start = from; start >= 0;) {
        last = start;
        const Line line = lineAt(m_block, start);
        if (start > 0 && line.whole && framing::lineKind(line.text) == LineKind::Header) {
            newest = start;
        }
        start = line.next;
    }
    m_lastLineStart = last;
    if (newest > 0) {
        // Two blocks came together: only the newer one shows, as if it had come alone.
        m_block.remove(0, newest);
        m_lastLineStart -= newest;
        m_blockStartedMs = nowMs;
    }
}

Reception::Taken Reception::checkBound(const QByteArray& data) {
    if (m_block.size() <= MaxBlockBytes) {
        return Taken::Block;
    }
    qCInfo(lcLink) << "block refused: longer than" << MaxBlockBytes
                   << "bytes; the list on screen stays until the next block";
    dropAfter(data);
    return Taken::OverBound;
}

void Reception::dropAfter(const QByteArray& data) {
    m_block.clear();
    m_fresh = false;
    m_lastLineStart = 0;
    m_loose.clear();
    m_skipToLineEnd = !data.isEmpty() && !data.endsWith(CrLf);
}

void Reception::refuse() {
    const bool cut = !m_loose.isEmpty() || (!m_block.isEmpty() && !m_block.endsWith(CrLf));
    dropAfter(m_block);
    m_skipToLineEnd = cut;
}

void Reception::tellDropped(LineKind kind) {
    bool& told = kind == LineKind::Lane ? m_toldLanes : m_toldJunk;
    if (std::exchange(told, true)) {
        return;
    }
    if (kind == LineKind::Lane) {
        qCInfo(lcLink) << "lane lines dropped: no block arriving that they could continue"
                       << "(said once until the next block)";
    } else {
        qCInfo(lcLink) << "text dropped: neither a header nor lanes of a block arriving"
                       << "(said once until the next block)";
    }
}

BlockTake Reception::take(qint64 nowMs) {
    if (!m_loose.isEmpty()) {
        if (framing::refreshWaits(m_loose, m_looseStartedMs, m_looseLastPieceMs, nowMs)) {
            return {BlockTake::Answer::Wait, {}};
        }
        // No more of the line for now: a header as it stands is a block without a final CR LF,
        // and its rest, should it come, continues it. Any other line waits on for its rest.
        if (framing::lineKind(m_loose) == LineKind::Header) {
            m_block = std::exchange(m_loose, {});
            m_blockStartedMs = m_looseStartedMs;
            m_lastPieceMs = m_looseLastPieceMs;
            m_lastLineStart = 0;
            m_fresh = true;
            m_toldLanes = false;
            m_toldJunk = false;
        }
    }
    if (!m_fresh) {
        return {BlockTake::Answer::NoBlock, {}};
    }
    if (framing::refreshWaits(m_block, m_blockStartedMs, m_lastPieceMs, nowMs)) {
        return {BlockTake::Answer::Wait, {}};
    }
    m_fresh = false;
    m_arrRader = splitBlock(decodeText(m_block));
    return {BlockTake::Answer::Lines, m_arrRader};
}
