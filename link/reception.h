#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// The received text of the latest block, the times of its pieces and the rules that frame it.
// The socket hands every arrival here; the display's refresh asks for the block's lines once the
// block has had time to arrive whole.
class Reception {
public:
    // A block that grows past this without ending is no block: the next arrival starts afresh.
    static constexpr qsizetype MaxBlockBytes = 4 * 1024 * 1024;
    // A refresh that finds the block still arriving waits this long again for its next piece...
    static constexpr int PieceWaitMs = 500;
    // ...but never longer than this since the block began.
    static constexpr int LongestBlockWaitMs = 5000;

    // One arrival at clock time nowMs: it continues the block so far or replaces it.
    // refreshPending: the display's refresh is armed and has not read the block yet.
    void receive(const QByteArray& data, qint64 nowMs, bool refreshPending);
    // The block is refused: nothing of it may join a block that arrives later.
    void refuse();

    // Whether a refresh at nowMs should wait for more of the block.
    [[nodiscard]] bool stillArriving(qint64 nowMs) const;
    // The block's bytes become text and lines here: arrRader, read by the refresh.
    const QStringList& readBlock();

    [[nodiscard]] const QByteArray& strMottaget() const { return m_strMottaget; }
    [[nodiscard]] const QStringList& arrRader() const { return m_arrRader; }

    // The framing rules, as pure functions of their inputs.
    // Whether an arrival joins the block received so far (see block_assembly.h), within the bound.
    [[nodiscard]] static bool joins(const QByteArray& soFar, const QByteArray& arrival, bool refreshPending);
    // A block without its final CR LF whose last piece is recent, within the longest wait.
    [[nodiscard]] static bool stillArriving(const QByteArray& soFar, qint64 blockStartedMs,
                                            qint64 lastArrivalMs, qint64 nowMs);

private:
    QByteArray m_strMottaget;
    QStringList m_arrRader;
    // When the block being received began to arrive, and when its latest piece came (clock ms).
    qint64 m_blockStartedMs = 0;
    qint64 m_lastArrivalMs = 0;
};
