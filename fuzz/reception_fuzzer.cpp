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

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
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

    QByteArray arrival;
    const auto deliver = [&] {
        if (!arrival.isEmpty()) {
            f.peer.arrive(arrival);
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
            f.peer.serverCloses();
            f.fake.clock.advance(ReconnectedMs);
            break;
        default:
            arrival.append(static_cast<char>(byte));
        }
    }
    deliver();
    f.fake.clock.advance(LongPauseMs);
    return 0;
}
