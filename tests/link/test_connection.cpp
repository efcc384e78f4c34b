// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_platform.h"
#include "fake_windows.h"
#include "real_program.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "display/spectator_display.h"
#include "link/block_split.h"
#include "link/link_log.h"
#include "link/reconnect.h"
#include "platform/qt_tcp_peer.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <sys/socket.h>

namespace {

const QString NoDisplayMessage = QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!");

// With the settings window's own time-out timer.
struct ConnectingProgram : RealProgram {
    Timer settingsTimeout{clock, Connection::TimeoutMs};

    ConnectingProgram() {
        settingsTimeout.onTick = [this] {
            program.link().state().blnTimeoutTCP = true;
        };
    }
    Connection::Outcome connectTo(quint16 port) {
        program.link().connection().setServerPort(port);
        return program.link().connection().connectFromSettings(QStringLiteral("127.0.0.1"), settingsTimeout,
                                                               {});
    }
};

QByteArray sportLane(int lane, const QByteArray& name = "Skytt") {
    return QByteArray::number(lane) + "|" + name +
           "|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585\r\n";
}

QByteArray sportBlock(const QByteArray& competition) {
    return competition +
           "|Sport|Dag 1|3|1|0\r\n1|Skytt Ett|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585\r\n";
}

// A Close, not an Error: the connection is marked lost, the countdown starts at 20 in the caption,
// no flag is left up (so the first attempt will be a full one) and no box is shown.
void verifyCloseStartsTheCountdown(ConnectingProgram& p) {
    QTRY_VERIFY(!p.program.link().state().blnAnsluten);
    QVERIFY(!p.program.link().state().blnTimeoutTCP);
    QVERIFY(p.program.link().tmrOmns().Enabled());
    QCOMPARE(p.windows.mainCaption(), modAutoanslutningTCP::countdownCaption(20));
    QCOMPARE(p.peer.State(), 0);
    QVERIFY(p.dialogs.shown.isEmpty());
}

} // namespace

class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void splitsBlockAtEveryCrLf_data();
    void splitsBlockAtEveryCrLf();

    void connectsReceivesAndNoticesTheServerClosing();
    void refusedPortIsOneErrorAndStartsTheCountdown();
    void socketReportsAnOrderlyCloseAsCloseOnly();
    void serverEndingTheConnectionTakesTheClosePath_data();
    void serverEndingTheConnectionTakesTheClosePath();
    void serverThatNeverAnswersTimesOutAfterFiveSeconds();
    void blankServerNameIsRefusedWithoutTouchingTheSocket();
    void flagLeftByBrokenConnectionFailsTheNextConnectAtOnce();
    void serverNamesBlanksReachTheSocket();

    void blockIsReadInItsEncoding_data();
    void blockIsReadInItsEncoding();
    void blockSplitOverThreeArrivalsIsShownWhole();
    void blockSplitAtALineEndIsShownWhole();
    void largeBlockInManyPiecesIsTakenOnceAtTheDesignedMoment_data();
    void largeBlockInManyPiecesIsTakenOnceAtTheDesignedMoment();
    void blockSlowerThanTheRefreshIsShownWholeAtTheEnd();
    void twoWholeBlocksWithinTheRefreshShowOnlyTheSecond();
    void refreshRunsHalfASecondAfterTheFirstArrivalOfAStream();
    void unfinishedBlockStillArrivingWaitsForItsEndWithinLimits_data();
    void unfinishedBlockStillArrivingWaitsForItsEndWithinLimits();
    void refusedTextJoinsNoLaterBlock();
    void letterCutByAnEarlyRefreshStaysALetter();
    void dataWithoutDisplayIsRefusedOncePerArrival();

    void arrivalsAreFramedIntoTheBlockTheServerSent_data();
    void arrivalsAreFramedIntoTheBlockTheServerSent();
    void boxesOfBadBlocksDoNotPileUp_data();
    void boxesOfBadBlocksDoNotPileUp();
    void arrivalDuringARefusalBoxIsAnArrivalOfItsOwn();
    void listAfterAHeaderBoxIsTheNewestBlocks();
    void quietBoxesLeaveTheOperatorsBoxes();

    void arrivalsAfterAListShowOnlyBlocksOfTheirConnection_data();
    void arrivalsAfterAListShowOnlyBlocksOfTheirConnection();
    void blockSentDuringTheConnectIsShownOnceTheDisplayIsUp_data();
    void blockSentDuringTheConnectIsShownOnceTheDisplayIsUp();
    void blockShownWhileAnErrorBoxIsOpenStaysOnScreen();
};

void ConnectionTest::splitsBlockAtEveryCrLf_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("final CR LF gives a last empty element") << "H|1\r\nA\r\n" << QStringList{"H|1", "A", ""};
    QTest::newRow("no CR LF gives one element") << "H|1" << QStringList{"H|1"};
    QTest::newRow("lone LF or CR does not split") << "H\nx\ry\r\n" << QStringList{"H\nx\ry", ""};
    QTest::newRow("empty line between lines") << "H\r\n\r\nB" << QStringList{"H", "", "B"};
    QTest::newRow("empty block") << "" << QStringList{""};
}

void ConnectionTest::splitsBlockAtEveryCrLf() {
    QFETCH(QString, block);
    QFETCH(QStringList, lines);
    QCOMPARE(splitBlock(block), lines);
}

void ConnectionTest::connectsReceivesAndNoticesTheServerClosing() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ConnectingProgram p;
    p.windows.loadDisplay();

    QCOMPARE(p.connectTo(server.serverPort()), Connection::Outcome::Connected);
    QVERIFY(p.program.link().state().blnAnsluten);
    QVERIFY(!p.settingsTimeout.Enabled());
    QTRY_VERIFY(server.hasPendingConnections());
    QPointer<QTcpSocket> client = server.nextPendingConnection();

    client->write(sportBlock("Länsmästerskap"));
    QTRY_COMPARE(p.program.link().reception().strMottaget(), sportBlock("Länsmästerskap"));
    QVERIFY(p.windows.display()->tmrUppdatera().Enabled());

    client->disconnectFromHost();
    verifyCloseStartsTheCountdown(p);
}

void ConnectionTest::refusedPortIsOneErrorAndStartsTheCountdown() {
    ConnectingProgram p;
    QCOMPARE(p.connectTo(refusedPort()), Connection::Outcome::Failed);
    QVERIFY(p.program.link().state().blnTimeoutTCP); // cleared later by the settings window
    QVERIFY(!p.program.link().state().blnAnsluten);
    QVERIFY(!p.settingsTimeout.Enabled());
    QVERIFY(p.program.link().tmrOmns().Enabled());
    QCOMPARE(p.program.link().state().intOmstartSekunder, qint16(20));
    QCOMPARE(p.windows.mainCaption(), modAutoanslutningTCP::countdownCaption(20));
    QCOMPARE(p.peer.State(), 0);
    QVERIFY(p.dialogs.shown.isEmpty()); // socket failures show only in the caption
}

void ConnectionTest::socketReportsAnOrderlyCloseAsCloseOnly() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QtTcpPeer peer;
    int closes = 0;
    int errors = 0;
    peer.events.Close = [&] {
        ++closes;
    };
    peer.events.Error = [&](int, const QString&) {
        ++errors;
    };

    peer.setRemoteHost(QStringLiteral("127.0.0.1"));
    peer.setRemotePort(server.serverPort());
    peer.Connect();
    QTRY_COMPARE(peer.State(), TcpPeer::StateConnected);
    QTRY_VERIFY(server.hasPendingConnections());
    server.nextPendingConnection()->disconnectFromHost();
    QTRY_COMPARE(closes, 1);
    QCOMPARE(errors, 0);

    // Closing ourselves raises nothing; a refused port is one Error.
    peer.Close();
    peer.setRemotePort(refusedPort());
    peer.Connect();
    QTRY_COMPARE(errors, 1);
    QTest::qWait(50);
    QCOMPARE(errors, 1);
    QCOMPARE(closes, 1);
    QCOMPARE(peer.State(), 0);
}

void ConnectionTest::serverEndingTheConnectionTakesTheClosePath_data() {
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QByteArray>("sentBefore");
    QTest::newRow("orderly close") << false << QByteArray();
    QTest::newRow("reset by the peer") << true << QByteArray();
    QTest::newRow("reset straight after a block: the block is still shown") << true << sportBlock("Final");
}

// A reset (the server's program killed, its computer restarted) is a lost connection like a close:
// the countdown starts at 20 and, with no flag left up, its first attempt is a full one.
void ConnectionTest::serverEndingTheConnectionTakesTheClosePath() {
    QFETCH(bool, reset);
    QFETCH(QByteArray, sentBefore);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ConnectingProgram p;
    p.windows.loadDisplay();
    QCOMPARE(p.connectTo(server.serverPort()), Connection::Outcome::Connected);
    QTRY_VERIFY(server.hasPendingConnections());
    QTcpSocket* client = server.nextPendingConnection();

    if (!sentBefore.isEmpty()) {
        client->write(sentBefore);
        QVERIFY(client->flush());
    }
    if (reset) {
        // Lingering for 0 s, closing sends RST instead of FIN.
        const linger abortive{1, 0};
        QCOMPARE(
            ::setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive),
            0);
        client->abort();
    } else {
        client->disconnectFromHost();
    }
    verifyCloseStartsTheCountdown(p);
    QCOMPARE(p.program.link().reception().strMottaget(), sentBefore);
    QCOMPARE(p.windows.display()->tmrUppdatera().Enabled(), !sentBefore.isEmpty());
}

void ConnectionTest::serverThatNeverAnswersTimesOutAfterFiveSeconds() {
    ProgramFixture<StandInTcpPeer> f;
    Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
    settingsTimeout.onTick = [&] {
        f.program.link().state().blnTimeoutTCP = true;
    };
    bool waitingShown = false;

    const auto outcome = f.program.link().connection().connectFromSettings(
        QStringLiteral("kvalnet-server"), settingsTimeout, [&] { waitingShown = true; });
    QCOMPARE(outcome, Connection::Outcome::Failed);
    QCOMPARE(f.fake.clock.now(), qint64(5000));
    QVERIFY(waitingShown);
    QCOMPARE(f.peer.connects, 1);
    QCOMPARE(f.peer.closes, 1);
    QCOMPARE(f.peer.RemoteHost(), QStringLiteral("kvalnet-server"));
    QCOMPARE(f.peer.RemotePort(), 34587);
    QVERIFY(!settingsTimeout.Enabled());
    QVERIFY(f.program.link().tmrOmns().Enabled());
    QCOMPARE(f.windows.mainCaption(), modAutoanslutningTCP::countdownCaption(20));
}

void ConnectionTest::blankServerNameIsRefusedWithoutTouchingTheSocket() {
    ProgramFixture<StandInTcpPeer> f;
    Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
    const auto outcome =
        f.program.link().connection().connectFromSettings(QStringLiteral("   "), settingsTimeout, {});
    QCOMPARE(outcome, Connection::Outcome::NameMissing);
    const QList<ShownMessage> expected{{QStringLiteral("Du måste fylla i datornamnet på servern!"),
                                        QStringLiteral("Tomma fält"), MsgIcon::Critical}};
    QCOMPARE(f.fake.dialogs.shown, expected);
    QCOMPARE(f.peer.connects, 0);
    QCOMPARE(f.peer.RemoteHost(), QString());
    QVERIFY(!settingsTimeout.Enabled());
}

void ConnectionTest::flagLeftByBrokenConnectionFailsTheNextConnectAtOnce() {
    ProgramFixture<StandInTcpPeer> f;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    f.peer.connectionBreaks();
    QVERIFY(f.program.link().state().blnTimeoutTCP);
    f.fake.clock.advance(7000);

    Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
    f.peer.answerConnect = true; // the server is back, but the flag from the break still stands
    const auto outcome =
        f.program.link().connection().connectFromSettings(QStringLiteral("server"), settingsTimeout, {});
    QCOMPARE(outcome, Connection::Outcome::Failed);
    QCOMPARE(f.fake.clock.now(), qint64(7000));
    QCOMPARE(f.program.link().state().intOmstartSekunder, qint16(20));
}

void ConnectionTest::serverNamesBlanksReachTheSocket() {
    ProgramFixture<StandInTcpPeer> f;
    f.peer.answerConnect = true;
    Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
    const auto outcome =
        f.program.link().connection().connectFromSettings(QStringLiteral(" server "), settingsTimeout, {});
    QCOMPARE(outcome, Connection::Outcome::Connected);
    QCOMPARE(f.peer.RemoteHost(), QStringLiteral(" server "));
    QVERIFY(f.program.link().state().blnAnsluten);
}

void ConnectionTest::blockIsReadInItsEncoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252") << QByteArray("L\xe4nsm\xe4sterskap|Sport|Dag 1|3|1\r\n");
    QTest::newRow("UTF-8") << QByteArray("L\xc3\xa4nsm\xc3\xa4sterskap|Sport|Dag 1|3|1\r\n");
}

void ConnectionTest::blockIsReadInItsEncoding() {
    QFETCH(QByteArray, bytes);
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    f.peer.arrive(bytes);
    f.fake.clock.advance(500);
    QCOMPARE(f.program.link().reception().arrRader(), (QStringList{"Länsmästerskap|Sport|Dag 1|3|1", ""}));
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
}

void ConnectionTest::blockSplitOverThreeArrivalsIsShownWhole() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    const QByteArray block = sportBlock("L\xc3\xa4nsm\xc3\xa4sterskap");
    // The first cut falls inside the two bytes of "ä", the second inside a data line.
    const qsizetype first = block.indexOf("\xc3") + 1;
    const qsizetype second = block.indexOf("Exempel");
    f.peer.arrive(block.left(first));
    f.fake.clock.advance(100);
    f.peer.arrive(block.mid(first, second - first));
    f.fake.clock.advance(100);
    f.peer.arrive(block.mid(second));
    f.fake.clock.advance(500);
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(block)));
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

void ConnectionTest::blockSplitAtALineEndIsShownWhole() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    const QByteArray block =
        sportBlock("Länsmästerskap") + "2|Skytt Två|Exempelklubben|D|Sport|60|0|0|0|0|0|0\r\n";
    const qsizetype cut = block.indexOf("2|Skytt");
    f.peer.arrive(block.left(cut));
    f.fake.clock.advance(100);
    f.peer.arrive(block.mid(cut));
    f.fake.clock.advance(400);
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(block)));
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

void ConnectionTest::blockSlowerThanTheRefreshIsShownWholeAtTheEnd() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    const QByteArray block = sportBlock("Länsmästerskap");
    // Ten bytes every 200 ms: the refresh comes before the block is whole, then again after.
    for (qsizetype at = 0; at < block.size(); at += 10) {
        f.peer.arrive(block.mid(at, 10));
        f.fake.clock.advance(200);
    }
    f.fake.clock.advance(500);
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(block)));
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
}

void ConnectionTest::twoWholeBlocksWithinTheRefreshShowOnlyTheSecond() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    f.peer.arrive(sportBlock("Första"));
    f.fake.clock.advance(200);
    f.peer.arrive(sportBlock("Andra"));
    f.fake.clock.advance(300);
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(sportBlock("Andra"))));
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Andra - Skjutlag 3 - Dag 1"));
}

void ConnectionTest::largeBlockInManyPiecesIsTakenOnceAtTheDesignedMoment_data() {
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<int>("piecesPerMs");
    // A list of 10,000 lanes, about 700 KB, as the socket hands it over: whole, in the socket's
    // 64 KiB reads, in segments of a network (cut anywhere in a line) or a line at a time (each
    // piece ending a line), coming over a good part of the wait.
    QTest::newRow("one arrival") << 0 << 1;
    QTest::newRow("64 KiB reads at once") << 65536 << 1000;
    QTest::newRow("64 KiB reads, 1 ms apart") << 65536 << 1;
    QTest::newRow("1,448-byte segments, 4 a millisecond") << 1448 << 4;
    QTest::newRow("a line a piece, 40 a millisecond") << -1 << 40;
}

// However many pieces a block comes in, within the wait it is one block: the refresh takes it
// once, whole, 500 ms after its first piece, and does not run again for it.
void ConnectionTest::largeBlockInManyPiecesIsTakenOnceAtTheDesignedMoment() {
    QFETCH(int, pieceBytes);
    QFETCH(int, piecesPerMs);
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    QByteArray block = "Tävling|Sport|Dag 1|3|1|0\r\n";
    for (int lane = 1; lane <= 10000; ++lane) {
        block += sportLane(lane);
    }
    std::vector<qint64> refreshes;
    QObject::connect(&f.program.display().shownList(), &model::ShownList::listShown,
                     &f.program.display().shownList(), [&] { refreshes.push_back(f.fake.clock.now()); });
    const qint64 first = f.fake.clock.now();
    int piece = 0;
    for (qsizetype at = 0; at < block.size();) {
        const qsizetype size = pieceBytes > 0    ? pieceBytes
                               : pieceBytes == 0 ? block.size()
                                                 : block.indexOf("\r\n", at) + 2 - at;
        f.peer.arrive(block.mid(at, size));
        at += size;
        if (++piece % piecesPerMs == 0) {
            f.fake.clock.advance(1);
        }
    }
    QVERIFY(f.fake.clock.now() - first < frmÅskådarbild::RefreshDelayMs);
    f.fake.clock.advance(first + 6000 - f.fake.clock.now());
    QCOMPARE(refreshes, std::vector<qint64>{first + frmÅskådarbild::RefreshDelayMs});
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(block)));
}

void ConnectionTest::refreshRunsHalfASecondAfterTheFirstArrivalOfAStream() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    // A whole line every 100 ms: the refresh is not held off, it runs 500 ms after the first.
    f.peer.arrive("Tävling|Sport|Dag 1|3\r\n");
    for (int lane = 1; lane <= 10; ++lane) {
        f.fake.clock.advance(100);
        if (f.fake.clock.now() == 500) {
            QCOMPARE(f.windows.host.caption(), QStringLiteral("Tävling - Skjutlag 3 - Dag 1"));
        }
        f.peer.arrive(QByteArray::number(lane) + "|Skytt|Klubb|D|Sport|60\r\n");
    }
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Tävling - Skjutlag 3 - Dag 1"));
}

void ConnectionTest::unfinishedBlockStillArrivingWaitsForItsEndWithinLimits_data() {
    QTest::addColumn<int>("pieces");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<qint64>("refreshAt");
    // A piece every 200 ms. The refresh comes at its first tick after the block has ended (the
    // last piece at 1600 ms, the ticks every 500 ms), but never later than 5 s after the first.
    QTest::newRow("slow block: shown once, whole") << 8 << true << qint64(2000);
    QTest::newRow("endless trickle: shown after 5 s") << 50 << false << qint64(5000);
}

void ConnectionTest::unfinishedBlockStillArrivingWaitsForItsEndWithinLimits() {
    QFETCH(int, pieces);
    QFETCH(bool, ends);
    QFETCH(qint64, refreshAt);
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    QList<qint64> refreshes;
    f.peer.arrive("Länsmästerskap|Sport|Dag 1|3|1\r\n1|Sk");
    for (int i = 1; i <= pieces; ++i) {
        for (int step = 0; step < 2; ++step) {
            const QString before = f.windows.host.caption();
            f.fake.clock.advance(100);
            if (f.windows.host.caption() != before) {
                refreshes.append(f.fake.clock.now());
            }
        }
        f.peer.arrive(i == pieces && ends ? QByteArray("t|K|D\r\n") : QByteArray("y"));
    }
    for (int step = 0; step < 5; ++step) {
        const QString before = f.windows.host.caption();
        f.fake.clock.advance(100);
        if (f.windows.host.caption() != before) {
            refreshes.append(f.fake.clock.now());
        }
    }
    QVERIFY(!refreshes.isEmpty());
    QCOMPARE(refreshes.first(), refreshAt);
    QVERIFY2(f.fake.dialogs.shown.isEmpty(), qPrintable(f.fake.dialogs.shown.value(0).text));
}

void ConnectionTest::refusedTextJoinsNoLaterBlock() {
    ProgramFixture<StandInTcpPeer> f;
    f.peer.arrive("Första|Sport|Dag 1|3|1\r\n1|Skytt");
    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    f.windows.loadDisplay();
    f.peer.arrive("Andra|Sport|Dag 2|4|1\r\n");
    f.fake.clock.advance(500);
    QCOMPARE(f.program.link().reception().arrRader(), (QStringList{"Andra|Sport|Dag 2|4|1", ""}));
}

void ConnectionTest::letterCutByAnEarlyRefreshStaysALetter() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    const QByteArray block = sportBlock("L\xc3\xa4nsm\xc3\xa4sterskap");
    const qsizetype cut = block.indexOf("Exempel") + 2;
    f.peer.arrive(block.left(cut));
    f.fake.clock.advance(600); // nothing more for a while: the refresh shows what has come
    QCOMPARE(f.program.display().state().strTävling, QStringLiteral("Länsmästerskap"));
    f.peer.arrive(block.mid(cut));
    f.fake.clock.advance(500);
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(block)));
    QVERIFY(!f.program.display().state().blnNyttRutnät);
}

void ConnectionTest::dataWithoutDisplayIsRefusedOncePerArrival() {
    ProgramFixture<StandInTcpPeer> f;
    f.peer.arrive(sportBlock("Länsmästerskap"));
    f.peer.arrive(sportBlock("Länsmästerskap"));
    f.fake.clock.advance(1000);
    const ShownMessage refused{NoDisplayMessage, QStringLiteral("Fel"), MsgIcon::Critical};
    QCOMPARE(f.fake.dialogs.shown, (QList<ShownMessage>{refused, refused}));
    QVERIFY(f.program.link().reception().arrRader().isEmpty());

    // Closed through its frame, the display refuses data again.
    f.windows.loadDisplay();
    f.windows.closeDisplay();
    f.peer.arrive(sportBlock("Länsmästerskap"));
    QCOMPARE(f.fake.dialogs.shown.size(), 3);
}

QTEST_GUILESS_MAIN(ConnectionTest)
#include "test_connection.moc"

namespace {
// One arrival of the server's text, and how long after it the next one comes.
struct Piece {
    QByteArray bytes;
    int thenMs;
};
} // namespace
Q_DECLARE_METATYPE(QList<Piece>)

void ConnectionTest::arrivalsAreFramedIntoTheBlockTheServerSent_data() {
    QTest::addColumn<QList<Piece>>("pieces");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QString>("caption");
    const QByteArray header = "Länsmästerskap|Sport|Dag 1|3|1|0\r\n";
    const QString caption = QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1");
    QTest::newRow("two whole blocks in one arrival show only the second")
        << QList<Piece>{{sportBlock("Första") + sportBlock("Andra"), 500}} << sportBlock("Andra")
        << QStringLiteral("Andra - Skjutlag 3 - Dag 1");
    QTest::newRow("a piece that begins with a lane number")
        << QList<Piece>{{header + sportLane(1), 100}, {"2|", 100}, {sportLane(2).mid(2), 500}}
        << header + sportLane(1) + sportLane(2) << caption;
    QTest::newRow("a lane of a shooter called Sport")
        << QList<Piece>{{header + sportLane(1), 100},
                        {sportLane(3, "Sport").left(20), 100},
                        {sportLane(3, "Sport").mid(20), 500}}
        << header + sportLane(1) + sportLane(3, "Sport") << caption;
    QTest::newRow("lines slower than the refresh wait after a whole block are dropped")
        << QList<Piece>{{header + sportLane(1), 700}, {sportLane(2), 700}, {sportLane(3), 700}}
        << header + sportLane(1) << caption;
    QTest::newRow("lines within the refresh wait continue the block")
        << QList<Piece>{{header + sportLane(1), 400}, {sportLane(2), 400}, {sportLane(3), 700}}
        << header + sportLane(1) + sportLane(2) + sportLane(3) << caption;
    QTest::newRow("a line past the bound: the block is refused, the list stays, the next shows")
        << QList<Piece>{{header + sportLane(1), 700},
                        {"Andra|Sport|Dag 2|4|1\r\n1|", 100},
                        {QByteArray(3 * 1024 * 1024, 'x'), 100},
                        {QByteArray(3 * 1024 * 1024, 'x'), 100},
                        {QByteArray(3 * 1024 * 1024, 'x') + "\r\n", 700},
                        {sportBlock("Tredje"), 700}}
        << sportBlock("Tredje") << QStringLiteral("Tredje - Skjutlag 3 - Dag 1");
}

void ConnectionTest::arrivalsAreFramedIntoTheBlockTheServerSent() {
    QFETCH(QList<Piece>, pieces);
    QFETCH(QByteArray, shown);
    QFETCH(QString, caption);
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    for (const Piece& piece : pieces) {
        f.peer.arrive(piece.bytes);
        f.fake.clock.advance(piece.thenMs);
    }
    QCOMPARE(f.program.link().reception().arrRader(), splitBlock(QString::fromUtf8(shown)));
    QCOMPARE(f.windows.host.caption(), caption);
    QCOMPARE(f.windows.grid.RowCount(), static_cast<int>(shown.count("\r\n")) - 1);
    QVERIFY2(f.fake.dialogs.shown.isEmpty(), qPrintable(f.fake.dialogs.shown.value(0).text));
}

void ConnectionTest::boxesOfBadBlocksDoNotPileUp_data() {
    QTest::addColumn<QList<QByteArray>>("bad");
    QTest::addColumn<bool>("diverted");
    const QByteArray noSquad = "Kval|Sport|Dag 1\r\n";
    const QByteArray squadNoNumber = "Kval|Sport|Dag 1|x|0\r\n";
    QTest::newRow("forty headers of the same fault: one box") << QList<QByteArray>(40, noSquad) << false;
    QList<QByteArray> mixed;
    for (int i = 0; i < 20; ++i) {
        mixed << noSquad << squadNoNumber;
    }
    QTest::newRow("headers of two faults: still one box") << mixed << false;
    QTest::newRow("quiet (full screen): no box at all") << QList<QByteArray>(40, noSquad) << true;
}

void ConnectionTest::boxesOfBadBlocksDoNotPileUp() {
    QFETCH(QList<QByteArray>, bad);
    QFETCH(bool, diverted);
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    QStringList heldBack;
    f.program.notices().setHeldBack([&heldBack](const QString& text, int soFar) {
        heldBack.append(QStringLiteral("%1 %2").arg(soFar).arg(text));
    });
    f.program.setBoxesQuiet(diverted);
    // The first box stays open while the rest come, 0.6 s apart, and a good block after them.
    QString captionWhileOpen;
    auto theRest = [&] {
        for (const QByteArray& block : bad.mid(1)) {
            f.peer.arrive(block);
            f.fake.clock.advance(600);
        }
        f.peer.arrive(sportBlock("Länsmästerskap"));
        f.fake.clock.advance(600);
        captionWhileOpen = f.windows.host.caption();
    };
    bool first = true;
    f.fake.dialogs.whileShown = [&] {
        if (std::exchange(first, false)) {
            theRest();
        }
    };
    f.peer.arrive(bad.first());
    f.fake.clock.advance(600);
    if (diverted) {
        theRest();
    }

    QCOMPARE(f.fake.dialogs.shown.size(), diverted ? 0 : 1);
    QCOMPARE(heldBack.size(), diverted ? 0 : bad.size() - 1);
    if (!diverted) {
        QVERIFY2(heldBack.last().startsWith(QString::number(bad.size() - 1) + u' '),
                 qPrintable(heldBack.last()));
    }
    // The block after the bad ones is shown while the box is still open.
    QCOMPARE(captionWhileOpen, QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
}

void ConnectionTest::arrivalDuringARefusalBoxIsAnArrivalOfItsOwn() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    ConnectingProgram p;
    QCOMPARE(p.connectTo(server.serverPort()), Connection::Outcome::Connected);
    QTRY_VERIFY(server.hasPendingConnections());
    QPointer<QTcpSocket> client = server.nextPendingConnection();

    // While the first refusal box is open, the server sends another block, which reaches the
    // socket before the box is closed.
    const QByteArray duringBox = sportBlock("Vägrad");
    bool first = true;
    p.dialogs.whileShown = [&] {
        if (!std::exchange(first, false)) {
            return;
        }
        client->write(duringBox);
        QVERIFY(QTest::qWaitFor([&] { return p.peer.bytesAvailable() >= duringBox.size(); }, 5000));
    };
    client->write(sportBlock("Första"));
    QTRY_COMPARE(p.dialogs.shown.size(), 2);

    p.windows.loadDisplay();
    client->write(sportBlock("Länsmästerskap"));
    QTRY_COMPARE(p.windows.host.caption(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QCOMPARE(p.program.link().reception().arrRader(),
             splitBlock(QString::fromUtf8(sportBlock("Länsmästerskap"))));
}

// A header that cannot be read opens its box; while it is open a good block comes and is shown by
// a refresh of its own. When the box closes, the refresh that opened it goes on with the newest
// block, as the design's shared lines have it: never its own spoiled lanes under the new caption.
void ConnectionTest::listAfterAHeaderBoxIsTheNewestBlocks() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    QByteArray spoiled = "Länsmästerskap|Sport|Dag 1\r\n";
    for (int lane = 1; lane <= 25; ++lane) {
        spoiled += sportLane(lane, "Fel");
    }
    const QByteArray good = "Länsmästerskap|Sport|Dag 2|4|1|0\r\n" + sportLane(1, "Rätt") +
                            sportLane(2, "Rätt") + sportLane(3, "Rätt");
    bool first = true;
    f.fake.dialogs.whileShown = [&] {
        if (std::exchange(first, false)) {
            f.peer.arrive(good);
            f.fake.clock.advance(600);
        }
    };
    f.peer.arrive(sportBlock("Länsmästerskap"));
    f.fake.clock.advance(600);
    f.peer.arrive(spoiled);
    f.fake.clock.advance(600);

    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Länsmästerskap - Skjutlag 4 - Dag 2"));
    QCOMPARE(f.windows.grid.RowCount(), 3);
    for (int row = 1; row <= 3; ++row) {
        QCOMPARE(f.windows.grid.CellText(row, 2), QStringLiteral("Rätt"));
    }
}

// Quiet (full screen, nobody at the keyboard) means no box at all: neither the one of a connect
// without a server nor the header error of the network's block opens; the status line tells both.
void ConnectionTest::quietBoxesLeaveTheOperatorsBoxes() {
    ProgramFixture<StandInTcpPeer> f;
    f.program.setBoxesQuiet(true);
    Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
    QCOMPARE(f.program.link().connection().connectFromSettings(QString(), settingsTimeout, {}),
             Connection::Outcome::NameMissing);
    QCOMPARE(f.program.statusLine().text(),
             Connection::NameMissingTitle + QStringLiteral(": ") + Connection::NameMissingText);
    f.windows.loadDisplay();
    f.peer.arrive("Kval|Sport|Dag 1\r\n");
    f.fake.clock.advance(500);
    QCOMPARE(f.fake.dialogs.shown.size(), 0);
    QCOMPARE(f.program.statusLine().text(), QStringLiteral("Felaktigt block från servern"));
    // Out of full screen the operator's box opens again.
    f.program.setBoxesQuiet(false);
    QCOMPARE(f.program.link().connection().connectFromSettings(QString(), settingsTimeout, {}),
             Connection::Outcome::NameMissing);
    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    QCOMPARE(f.fake.dialogs.shown.first().title, Connection::NameMissingTitle);
}

namespace {

// One arrival of the server's text, how long after it the next comes, and whether the server
// closes the connection right after it (the reconnection follows after its countdown).
struct Arrival {
    QByteArray bytes;
    int thenMs;
    bool closes = false;
};

// The link's log lines while it lives, whatever the test run's logging rules say.
class LinkLog {
public:
    LinkLog() {
        lines().clear();
        category().setEnabled(QtInfoMsg, true);
        m_previous = qInstallMessageHandler(&LinkLog::note);
    }
    ~LinkLog() {
        qInstallMessageHandler(m_previous);
        category().setEnabled(QtInfoMsg, false);
    }
    LinkLog(const LinkLog&) = delete;
    LinkLog& operator=(const LinkLog&) = delete;

    static QStringList& lines() {
        static QStringList noted;
        return noted;
    }
    [[nodiscard]] static qsizetype countOf(const QString& part) { return lines().filter(part).size(); }

private:
    static QLoggingCategory& category() { return const_cast<QLoggingCategory&>(lcLink()); }
    static void note(QtMsgType /*type*/, const QMessageLogContext& context, const QString& message) {
        if (qstrcmp(context.category, "kvalvy.link") == 0) {
            lines().append(message);
        }
    }
    QtMessageHandler m_previous = nullptr;
};

QByteArray laneLines(int first, int count) {
    QByteArray lines;
    for (int lane = first; lane < first + count; ++lane) {
        lines += sportLane(lane, "Skytt " + QByteArray::number(lane));
    }
    return lines;
}

// A block of three lanes under the header given.
QByteArray blockOf(const QByteArray& header) {
    return header + "\r\n" + laneLines(1, 3);
}

const QByteArray ListA = blockOf("Länsmästerskap|Sport|Dag 1|3|1|0");
const QString CaptionA = QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1");
const QByteArray ListB = "Distrikt|Sport|Dag 2|7|1|0\r\n" + sportLane(1, "Bertil") + sportLane(2, "Berit");
const QString CaptionB = QStringLiteral("Distrikt - Skjutlag 7 - Dag 2");

} // namespace
Q_DECLARE_METATYPE(QList<Arrival>)

// After list A, what may reach the screen: only a block, and only one of the connection it came
// on. A header the header reading reads starts a new block, whatever its type, name or length;
// lanes continue only a block still arriving; text that is no block changes nothing.
void ConnectionTest::arrivalsAfterAListShowOnlyBlocksOfTheirConnection_data() {
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("names");
    // Whether the grid was left untouched after list A's refresh.
    QTest::addColumn<bool>("untouched");
    // The log's word of dropped text: how many times it is said.
    QTest::addColumn<int>("droppedTold");

    const QStringList namesA{"Skytt 1", "Skytt 2", "Skytt 3"};
    const QStringList namesB{"Bertil", "Berit"};
    const int reconnected = 21000;

    QTest::newRow("half a lane left by a dead connection, the next block in a short first piece")
        << QList<Arrival>{{ListA, 100},
                          {"4|Avbruten|Kl", 100, true},
                          {"", reconnected},
                          {ListB.left(4), 100},
                          {ListB.mid(4), 1000}}
        << CaptionB << namesB << false << 0;
    QTest::newRow("half a header left by a dead connection") << QList<Arrival>{{ListA, 700},
                                                                               {"Halv|Spo", 100, true},
                                                                               {"", reconnected},
                                                                               {ListB.left(4), 100},
                                                                               {ListB.mid(4), 1000}}
                                                             << CaptionB << namesB << false << 0;

    const QList<QPair<QByteArray, QString>> headers{
        {"Tävling|sport|Dag 2|4|0|1|50", "Tävling - Skjutlag 4 - Dag 2"},
        {"Kval|Foo|Dag 3|5|1", "Kval - Skjutlag 5 - Dag 3"},
        {"|Sport|Dag 2|4|0|1|50", " - Skjutlag 4 - Dag 2"},
        {"Tävling|Sport|Dag 2|4|1|0|52|7|8|9|10|11|12|13|14", "Tävling - Skjutlag 4 - Dag 2"},
    };
    const QStringList what{"type in other letter case", "unknown type", "empty competition name",
                           "fifteen fields"};
    for (qsizetype i = 0; i < headers.size(); ++i) {
        const QByteArray block = headers.at(i).first + "\r\n" + sportLane(1, "Ny") + sportLane(2, "Nyare");
        QTest::newRow(qPrintable(QStringLiteral("header with %1 starts a block").arg(what.at(i))))
            << QList<Arrival>{{ListA, 700}, {block, 700}} << headers.at(i).second
            << QStringList{"Ny", "Nyare"} << false << 0;
    }

    QList<Arrival> lanesAlone{{ListA, 2000}};
    for (int first = 4; first < 2004; first += 100) {
        lanesAlone.append({laneLines(first, 100), 1000});
    }
    QTest::newRow("two thousand lanes alone, seconds after a whole block: dropped, said once")
        << lanesAlone << CaptionA << namesA << true << 1;
    QTest::newRow("lanes written one by one within the refresh wait continue the block")
        << QList<Arrival>{{blockOf("Länsmästerskap|Sport|Dag 1|3|1|0").left(ListA.indexOf("2|")), 300},
                          {sportLane(2, "Skytt 2"), 300},
                          {sportLane(3, "Skytt 3"), 1000}}
        << CaptionA << namesA << false << 0;

    QTest::newRow("bars only") << QList<Arrival>{{ListA, 700}, {"||||\r\n", 700}} << CaptionA << namesA
                               << true << 1;
    QTest::newRow("a bare CR LF") << QList<Arrival>{{ListA, 700}, {"\r\n", 700}} << CaptionA << namesA << true
                                  << 1;
    QTest::newRow("a line of one field")
        << QList<Arrival>{{ListA, 700}, {"H1\r\n", 700}} << CaptionA << namesA << true << 1;
    QTest::newRow("junk in pieces, then more junk")
        << QList<Arrival>{{ListA, 700}, {"||", 100}, {"||\r\nH1", 700}, {"\r\n\r\n", 700}} << CaptionA
        << namesA << true << 1;
}

void ConnectionTest::arrivalsAfterAListShowOnlyBlocksOfTheirConnection() {
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(QString, caption);
    QFETCH(QStringList, names);
    QFETCH(bool, untouched);
    QFETCH(int, droppedTold);
    LinkLog log;
    ProgramFixture<StandInTcpPeer> f;
    f.peer.answerConnect = true;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    f.windows.showDisplay();

    for (qsizetype i = 0; i < arrivals.size(); ++i) {
        const Arrival& arrival = arrivals.at(i);
        if (!arrival.bytes.isEmpty()) {
            f.peer.arrive(arrival.bytes);
        }
        if (arrival.closes) {
            f.peer.serverCloses();
        }
        f.fake.clock.advance(arrival.thenMs);
        if (i == 0 && arrival.thenMs >= 500) {
            QCOMPARE(f.windows.host.caption(), CaptionA);
            f.windows.grid.take();
        }
    }
    QCOMPARE(f.windows.host.caption(), caption);
    QStringList shown;
    for (int row = 1; row <= f.windows.grid.RowCount(); ++row) {
        shown.append(f.windows.grid.CellText(row, 2));
    }
    QCOMPARE(shown, names);
    if (untouched) {
        QCOMPARE(f.windows.grid.take(), QStringList());
    }
    QVERIFY2(f.fake.dialogs.shown.isEmpty(), qPrintable(f.fake.dialogs.shown.value(0).text));
    QCOMPARE(LinkLog::countOf(QStringLiteral("dropped")), droppedTold);
}

// A server greets a new client with its current list, while the connect is still waiting: the
// list is shown as soon as the display is up, with no box.
void ConnectionTest::blockSentDuringTheConnectIsShownOnceTheDisplayIsUp_data() {
    QTest::addColumn<bool>("reconnection");
    QTest::newRow("the first connect, from the settings window") << false;
    QTest::newRow("a reconnection while the display window is closed") << true;
}

void ConnectionTest::blockSentDuringTheConnectIsShownOnceTheDisplayIsUp() {
    QFETCH(bool, reconnection);
    ProgramFixture<StandInTcpPeer> f;
    // The server answers 100 ms after the connect, its list straight after.
    Timer answer(f.fake.clock, 100);
    answer.onTick = [&] {
        answer.setEnabled(false);
        f.peer.becomeConnected();
        f.peer.arrive(ListB);
    };
    if (reconnection) {
        f.windows.showDisplay();
        f.windows.closeDisplay();
        f.program.link().reconnection().StartaAutoanslutning();
        f.fake.clock.advance(19950);
        answer.setEnabled(true);
        f.fake.clock.advance(1000);
    } else {
        Timer settingsTimeout(f.fake.clock, Connection::TimeoutMs);
        answer.setEnabled(true);
        QCOMPARE(
            f.program.link().connection().connectFromSettings(QStringLiteral("server"), settingsTimeout, {}),
            Connection::Outcome::Connected);
        // What confirming the settings does next: the display is opened.
        f.program.settings().host().rebuildAndShowDisplay();
    }
    QVERIFY(f.windows.display() != nullptr);
    f.fake.clock.advance(600);
    QVERIFY2(f.fake.dialogs.shown.isEmpty(), qPrintable(f.fake.dialogs.shown.value(0).text));
    QCOMPARE(f.windows.host.caption(), CaptionB);
    QCOMPARE(f.windows.grid.RowCount(), 2);
}

// A refresh whose header has an error opens its box; while it is open the next block comes and
// is shown. When the box closes, the first refresh goes on, with the newer block's lines: the
// list on screen is the newer block, not its rows under the newer caption.
void ConnectionTest::blockShownWhileAnErrorBoxIsOpenStaysOnScreen() {
    ProgramFixture<StandInTcpPeer> f;
    f.windows.loadDisplay();
    f.peer.arrive(ListA);
    f.fake.clock.advance(600);
    bool first = true;
    f.fake.dialogs.whileShown = [&] {
        if (std::exchange(first, false)) {
            f.peer.arrive(ListB);
            f.fake.clock.advance(600);
        }
    };
    f.peer.arrive(blockOf("Länsmästerskap|Sport|Dag 1"));
    f.fake.clock.advance(600);
    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    QCOMPARE(f.windows.host.caption(), CaptionB);
    QStringList shown;
    for (int row = 1; row <= f.windows.grid.RowCount(); ++row) {
        shown.append(f.windows.grid.CellText(row, 2));
    }
    QCOMPARE(shown, (QStringList{"Bertil", "Berit"}));
}
