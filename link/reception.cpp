#include "link/reception.h"

#include "link/block_assembly.h"
#include "link/block_split.h"
#include "platform/text_decoding.h"

bool Reception::joins(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending) {
    return continuesBlock(soFar, arrival, refreshPending) && soFar.size() + arrival.size() <= MaxBlockBytes;
}

bool Reception::stillArriving(const QByteArray& soFar, qint64 blockStartedMs, qint64 lastArrivalMs,
                              qint64 nowMs) {
    return !soFar.endsWith("\r\n") && nowMs - lastArrivalMs < PieceWaitMs &&
           nowMs - blockStartedMs < LongestBlockWaitMs;
}

void Reception::receive(const QByteArray& data, qint64 nowMs, bool refreshPending) {
    if (joins(m_strMottaget, data, refreshPending)) {
        m_strMottaget.append(data);
    } else {
        m_strMottaget = data;
        m_blockStartedMs = nowMs;
    }
    m_lastArrivalMs = nowMs;
}

void Reception::refuse() {
    m_strMottaget.clear();
}

bool Reception::stillArriving(qint64 nowMs) const {
    return stillArriving(m_strMottaget, m_blockStartedMs, m_lastArrivalMs, nowMs);
}

const QStringList& Reception::readBlock() {
    m_arrRader = splitBlock(decodeText(m_strMottaget));
    return m_arrRader;
}
