// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// A run recorded with --record-arrivals and played back with --replay-arrivals: the display's
// link on virtual time records what a server sent over two connections, and the feed's replay
// gives a display the same bytes, connection by connection, in the same pieces and gaps.

#include "fake_platform.h"
#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "feed/arrival_replay.h"
#include "feed/replay_server.h"
#include "link/arrival_recorder.h"
#include "platform/timer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What the server sends: the gap before each piece, and the piece.
struct Piece {
    int gapMs;
    QByteArray bytes;
};

const QByteArray BlockA = "L\xc3\xa4nsm\xc3\xa4sterskap|Sport|Dag 1|3|1|0|52\r\n"
                          "1|\xc3\x85sa Ek|Sk\xc3\xb6ldinge SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0\r\n";
// A dead connection's half line, then the server closes.
const QByteArray HalfLine = "4|Avbruten|Kl";
// Windows-1252, a "%" and a blank at the very end.
const QByteArray BlockB = "Klubbm\xe4sterskap|Nat|100 % |1|1|0|52\r\n"
                          "1|Bj\xf6rn|Flens PK|D|Nat|40|0|0|0|0|0|0|0|0|0 ";

const QList<Piece> FirstConnection{{300, BlockA.left(46)}, {20, BlockA.mid(46)}, {45, HalfLine}};
constexpr int NoticedAfterMs = 35;
// The next connection's first block in a short first piece.
const QList<Piece> SecondConnection{{12, BlockB.left(4)}, {8, BlockB.mid(4)}, {60, BlockA}};

QByteArray joined(const QList<Piece>& pieces) {
    QByteArray bytes;
    for (const Piece& piece : pieces) {
        bytes += piece.bytes;
    }
    return bytes;
}

// Reads one connection of the replay to its end.
QByteArray receive(quint16 port, feed::ReplayServer& server) {
    QTcpSocket socket;
    QByteArray bytes;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { bytes += socket.readAll(); });
    QSignalSpy played(&server, &feed::ReplayServer::connectionPlayed);
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor(
            [&] { return socket.state() == QAbstractSocket::UnconnectedState && !played.isEmpty(); },
            10000)) {
        qWarning() << "the replay's connection did not end";
    }
    bytes += socket.readAll();
    return bytes;
}

} // namespace

class RecordReplayTest : public QObject {
    Q_OBJECT

private slots:
    void recordedRunReplaysByteForByte();
};

void RecordReplayTest::recordedRunReplaysByteForByte() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("hall.arrivals"));

    // The run, recorded.
    {
        ProgramFixture<StandInTcpPeer> f;
        auto file = std::make_unique<QFile>(path);
        QVERIFY(file->open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.program.link().arrivals().start(std::move(file));
        f.peer.answerConnect = true;
        Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
        f.fake.clock.advance(1000);
        QCOMPARE(
            f.program.link().connection().connectFromSettings(QStringLiteral("hallen"), settingsTimeout, {}),
            Connection::Outcome::Connected);
        for (const Piece& piece : FirstConnection) {
            f.fake.clock.advance(piece.gapMs);
            f.peer.arrive(piece.bytes);
        }
        f.fake.clock.advance(NoticedAfterMs);
        f.peer.serverCloses();
        // The countdown, then the reconnection.
        f.fake.clock.advance(20000);
        QCOMPARE(f.peer.connects, 2);
        for (const Piece& piece : SecondConnection) {
            f.fake.clock.advance(piece.gapMs);
            f.peer.arrive(piece.bytes);
        }
    }

    // The file as the manual page describes it.
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = written.readAll().split('\n');
    QCOMPARE(lines.value(0), QByteArray("# kvalvy arrivals 1"));
    QVERIFY2(lines.value(1).startsWith("# recording began 20"), lines.value(1).constData());
    lines.remove(0, 2);
    const QList<QByteArray> expected{
        "connect 1 1000",
        "arrival 1 1300 L%C3%A4nsm%C3%A4sterskap|Sport|Dag 1|3|1|0|52%0D%0A1|%C3%85sa%20",
        "arrival 1 1320 Ek|Sk%C3%B6ldinge SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0%0D%0A",
        "arrival 1 1365 4|Avbruten|Kl",
        "lost 1 1400",
        "connect 2 21400",
        "arrival 2 21412 Klub",
        "arrival 2 21420 bm%E4sterskap|Nat|100 %25 |1|1|0|52%0D%0A1|Bj%F6rn|Flens "
        "PK|D|Nat|40|0|0|0|0|0|0|0|0|0%20",
        "arrival 2 21480 L%C3%A4nsm%C3%A4sterskap|Sport|Dag 1|3|1|0|52%0D%0A1|%C3%85sa Ek|Sk%C3%B6ldinge "
        "SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0%0D%0A",
        ""};
    QCOMPARE(lines, expected);

    // Read back by the feed: each connection's pieces and gaps as they were sent.
    const feed::RecordingResult read = feed::loadRecording(path);
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.recording.connections.size(), 2);
    const auto stepsFor = [](const QList<Piece>& pieces, feed::ReplayStep::Kind ending, int lastPauseMs) {
        QList<feed::ReplayStep> steps;
        for (const Piece& piece : pieces) {
            steps.append({feed::ReplayStep::Kind::Pause, piece.gapMs, {}});
            steps.append({feed::ReplayStep::Kind::Send, 0, piece.bytes});
        }
        if (lastPauseMs > 0) {
            steps.append({feed::ReplayStep::Kind::Pause, lastPauseMs, {}});
        }
        steps.append({ending, 0, {}});
        return steps;
    };
    QVERIFY(feed::replaySteps(read.recording.connections[0], false) ==
            stepsFor(FirstConnection, feed::ReplayStep::Kind::Close, NoticedAfterMs));
    QVERIFY(feed::replaySteps(read.recording.connections[1], true) ==
            stepsFor(SecondConnection, feed::ReplayStep::Kind::End, 0));

    // Played back on a real socket: the bytes of each connection, byte for byte.
    feed::ReplayServer server(read.recording, true);
    QSignalSpy finished(&server, &feed::ReplayServer::finished);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QCOMPARE(receive(server.port(), server), joined(FirstConnection));
    QCOMPARE(receive(server.port(), server), joined(SecondConnection));
    QVERIFY(!finished.isEmpty() || finished.wait(5000));
}

QTEST_MAIN(RecordReplayTest)
#include "record_replay_test.moc"
