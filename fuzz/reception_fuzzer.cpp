// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Whatever a server or a hostile network may send, through the whole road of a block: arrivals
// in pieces, joining them, decoding, splitting into lines, reading the header and filling a
// stand-in grid for Sport, Nat and Mix lists, with the refresh's timer on virtual time.
//
// The input is the bytes that arrive. A few control bytes, which a block never holds, end an
// arrival and say what happens next: the next block after the refresh, the next piece of the same
// block, a long pause (the pages turn), the operator closing or opening the display window, or
// the server closing the connection (the reconnection follows 20 s later).
//
// Beyond crashes, every time a refresh takes a block its lines are checked against what was sent:
// - they are the lines of one block as sent: consecutive whole lines of the text sent on the
//   connection, all of one send (a send begins where the text sent so far ended a line and the
//   refresh wait has passed since the last piece; pieces nearer together are one block, as a
//   server writing line by line sends it), never a line that was not sent whole;
// - what a closed connection left never reaches the next one: the lines are checked against the
//   text of the connection they were taken on, and the line a closed connection left cut is no
//   line at all.
// One allowance, as reception's rule table has it: after a block refused inside a line (no
// display window), an arrival that plainly begins a header may begin a block of its own; such an
// arrival's first line counts as a line as well.

#include "fake_windows.h"
#include "fuzz_check.h"
#include "stand_in_tcp_peer.h"

#include "link/reception.h"
#include "platform/text_decoding.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

enum Control : std::uint8_t {
    NextBlock = 0x00,
    NextPiece = 0x01,
    LongPause = 0x02,
    DisplayWindow = 0x03,
    ServerCloses = 0x04,
};

constexpr qint64 NextBlockMs = 600;
constexpr qint64 NextPieceMs = 20;
constexpr qint64 LongPauseMs = 31000;
constexpr qint64 ReconnectedMs = 26000;

// Whether taken text is raw as a line: in one of the decodings a block may get.
bool reads(const QString& taken, const QByteArray& raw) {
    return taken == decodeText(raw) || taken == QString::fromUtf8(raw) || taken == fromWindows1252(raw);
}
bool readsAsStartOf(const QString& taken, const QByteArray& raw) {
    return decodeText(raw).startsWith(taken) || QString::fromUtf8(raw).startsWith(taken) ||
           fromWindows1252(raw).startsWith(taken);
}

// The text sent on one connection, as lines, each with the send it began in.
class SentText {
public:
    void arrived(const QByteArray& bytes, qint64 nowMs) {
        // After a refusal inside a line, the arrival's first line may be a line of its own, of a
        // send of its own; it stands right after the line it would otherwise end.
        QByteArray fragment;
        if (m_afterRefusal) {
            const qsizetype end = bytes.indexOf("\r\n");
            if (end >= 0) {
                m_afterRefusal = false;
                fragment = bytes.left(end);
                ++m_send;
            }
        }
        const qsizetype cutLine = m_lines.size();
        if (m_partial.isEmpty() && (!m_anySent || nowMs - m_lastMs >= Reception::PieceWaitMs)) {
            ++m_send;
            m_partialSend = m_send;
        }
        m_anySent = true;
        m_lastMs = nowMs;
        m_partial += bytes;
        for (qsizetype end = m_partial.indexOf("\r\n"); end >= 0; end = m_partial.indexOf("\r\n")) {
            m_lines.append({m_partial.left(end), m_partialSend});
            m_partial.remove(0, end + 2);
            m_partialSend = m_send;
        }
        if (!fragment.isNull()) {
            m_lines.insert(cutLine + 1, {fragment, m_send});
        }
    }
    // The connection is closed: the line it left cut never ends.
    void closed() { m_partial.clear(); }
    // Text came while no display window was up: when it ended inside a line, its block was
    // refused there.
    void refusedUnlessWhole() {
        if (!m_partial.isEmpty()) {
            m_afterRefusal = true;
        }
    }

    // Whether lines a refresh took are those of one send: the whole lines (all but the last
    // element) consecutive lines of one send; a block without any CR LF the beginning of a line.
    [[nodiscard]] bool oneSend(const QStringList& taken) const {
        if (taken.size() == 1) {
            for (const Line& line : m_lines) {
                if (readsAsStartOf(taken.first(), line.text)) {
                    return true;
                }
            }
            return readsAsStartOf(taken.first(), m_partial);
        }
        const qsizetype whole = taken.size() - 1;
        for (qsizetype first = 0; first + whole <= m_lines.size(); ++first) {
            bool all = true;
            for (qsizetype k = 0; all && k < whole; ++k) {
                const Line& line = m_lines.at(first + k);
                all = line.send == m_lines.at(first).send && reads(taken.at(k), line.text);
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

private:
    struct Line {
        QByteArray text;
        int send = 0;
    };
    QList<Line> m_lines;
    QByteArray m_partial;
    int m_partialSend = 0;
    int m_send = 0;
    bool m_anySent = false;
    bool m_afterRefusal = false;
    qint64 m_lastMs = 0;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LC_ALL", "sv_SE.UTF-8", 1);
    // The program's own log would only slow the runs down.
    setenv("QT_LOGGING_RULES", "qt.qpa.*=false;kvalvy.*=false", 1);
    // The list's fonts need the GUI application; its own arguments, not the fuzzer's.
    static int argc = 1;
    static char name[] = "reception_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProgramFixture<StandInTcpPeer> f;
    f.peer.answerConnect = true;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    // The font size follows the input's length: both sizes get their share.
    f.program.settings().state().intTeckenStorlek = size % 2 == 0 ? 12 : 10;
    f.windows.showDisplay();

    const Reception& reception = f.program.link().reception();
    SentText sent;
    QStringList lastTaken = reception.arrRader();
    int connects = f.peer.connects;
    // After every step: a block taken is checked against the connection it was taken on; then a
    // new connection begins with nothing sent.
    const auto check = [&] {
        if (reception.arrRader() != lastTaken) {
            lastTaken = reception.arrRader();
            if (!sent.oneSend(lastTaken)) {
                // What the refresh took, to tell a finding by.
                std::fprintf(stderr, "taken at %lld ms:\n%s\n", static_cast<long long>(f.fake.clock.now()),
                             qPrintable(lastTaken.join(QLatin1Char('\n'))));
            }
            FUZZ_CHECK(sent.oneSend(lastTaken));
        }
        if (f.peer.connects != connects) {
            connects = f.peer.connects;
            sent = SentText();
        }
    };

    QByteArray arrival;
    const auto deliver = [&] {
        if (!arrival.isEmpty()) {
            sent.arrived(arrival, f.fake.clock.now());
            f.peer.arrive(arrival);
            if (f.windows.display() == nullptr) {
                sent.refusedUnlessWhole();
            }
            arrival.clear();
        }
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        switch (byte) {
        case NextBlock:
            deliver();
            f.fake.clock.advance(NextBlockMs);
            break;
        case NextPiece:
            deliver();
            f.fake.clock.advance(NextPieceMs);
            break;
        case LongPause:
            deliver();
            f.fake.clock.advance(LongPauseMs);
            break;
        case DisplayWindow:
            deliver();
            if (f.windows.display() != nullptr) {
                f.windows.closeDisplay();
            } else {
                f.windows.showDisplay();
            }
            break;
        case ServerCloses:
            deliver();
            sent.closed();
            f.peer.serverCloses();
            f.fake.clock.advance(ReconnectedMs);
            break;
        default:
            arrival.append(static_cast<char>(byte));
            continue;
        }
        check();
    }
    deliver();
    f.fake.clock.advance(LongPauseMs);
    check();
    return 0;
}
