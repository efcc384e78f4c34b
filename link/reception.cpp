// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/reception.h"

#include "link/block_assembly.h"
#include "link/block_split.h"
#include "platform/text_decoding.h"

namespace {

// The line of text that begins at start, and whether its CR LF has come.
struct Line {
    QByteArrayView text;
    bool whole = false;
    qsizetype next = -1; // where the following line begins
};

Line lineAt(const QByteArray& text, qsizetype start) {
    const qsizetype end = text.indexOf("\r\n", start);
    if (end < 0) {
        return {QByteArrayView(text).sliced(start), false, -1};
    }
    return {QByteArrayView(text).sliced(start, end - start), true, end + 2};
}

} // namespace

bool Reception::stillArriving(const QByteArray& soFar, qint64 blockStartedMs, qint64 lastArrivalMs,
                              qint64 nowMs) {
    return !soFar.endsWith("\r\n") && nowMs - lastArrivalMs < PieceWaitMs &&
           nowMs - blockStartedMs < LongestBlockWaitMs;
}

qsizetype Reception::lastHeaderStart(const QByteArray& text, qsizetype from, qsizetype* lastLineStart) {
    qsizetype newest = -1;
    qsizetype last = from;
    for (qsizetype start = from; start >= 0;) {
        last = start;
        const Line line = lineAt(text, start);
        if (start > 0 && isHeaderLine(line.text, line.whole)) {
            newest = start;
        }
        start = line.next;
    }
    if (lastLineStart != nullptr) {
        *lastLineStart = last;
    }
    return newest;
}

qsizetype Reception::firstHeaderStart(const QByteArray& text, bool atLineStart) {
    if (atLineStart ? startsLikeHeader(text) : startsLikeHeader(text, true)) {
        return 0;
    }
    for (qsizetype start = lineAt(text, 0).next; start >= 0 && start < text.size();) {
        const Line line = lineAt(text, start);
        if (isHeaderLine(line.text, line.whole) ||
            (!line.whole && startsLikeHeader(line.text.toByteArray()))) {
            return start;
        }
        start = line.next;
    }
    return -1;
}

Reception::Taken Reception::receive(const QByteArray& data, qint64 nowMs, bool refreshPending) {
    m_lastArrivalMs = nowMs;
    qsizetype appendedAt = 0;
    if (m_dropping) {
        const qsizetype start = firstHeaderStart(data, m_droppedToLineEnd);
        if (start < 0) {
            if (!data.isEmpty()) {
                m_droppedToLineEnd = data.endsWith("\r\n");
            }
            return Taken::Dropped;
        }
        m_dropping = false;
        m_strMottaget = data.mid(start);
        m_blockStartedMs = nowMs;
    } else if (continuesBlock(m_strMottaget, data, refreshPending)) {
        appendedAt = m_lastLineStart;
        m_strMottaget.append(data);
    } else {
        m_strMottaget = data;
        m_blockStartedMs = nowMs;
    }
    startAtNewestHeader(appendedAt, nowMs);
    if (m_strMottaget.size() > MaxBlockBytes) {
        refuseAfter(data);
        return Taken::OverBound;
    }
    return Taken::Block;
}

void Reception::startAtNewestHeader(qsizetype from, qint64 nowMs) {
    const qsizetype newest = lastHeaderStart(m_strMottaget, from, &m_lastLineStart);
    if (newest > 0) {
        // Two blocks came together: only the newer one shows, as if it had come alone.
        m_strMottaget.remove(0, newest);
        m_lastLineStart -= newest;
        m_blockStartedMs = nowMs;
    }
}

void Reception::refuseAfter(const QByteArray& data) {
    m_strMottaget.clear();
    m_lastLineStart = 0;
    m_dropping = true;
    m_droppedToLineEnd = data.isEmpty() || data.endsWith("\r\n");
}

void Reception::refuse() {
    refuseAfter(m_strMottaget);
}

bool Reception::stillArriving(qint64 nowMs) const {
    return stillArriving(m_strMottaget, m_blockStartedMs, m_lastArrivalMs, nowMs);
}

bool Reception::readBlock() {
    if (m_dropping) {
        return false;
    }
    m_arrRader = splitBlock(decodeText(m_strMottaget));
    return true;
}
