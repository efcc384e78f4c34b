// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The server on a real loopback socket: port 0 (a free port), read with QTcpSocket.
// Pauses here are short or never reached; the timeline itself is tested in virtual time (player_test).

#include "feed/feed_server.h"
#include "feed/scenario_file.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace feed;

namespace {

const QByteArray kBlock1 = "L\xC3\xA4nsm\xC3\xA4sterskap|Sport|Precision|1|1|0|52\r\n"
                           "1|Anna Ek|Sk\xC3\xB6ldinge SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0\r\n";
const QByteArray kBlock2 = "L\xC3\xA4nsm\xC3\xA4sterskap|Sport|Precision|1|0|0|52\r\n"
                           "1|Anna Ek|Sk\xC3\xB6ldinge SKF|C1|Sport|60|100|0|0|0|0|0|0|0|100|100\r\n";
const QByteArray kBlock3 = "L\xC3\xA4nsm\xC3\xA4sterskap|Sport|Precision|1|0|0|52\r\n"
                           "1|Anna Ek|Sk\xC3\xB6ldinge SKF|C1|Sport|60|100|98|0|0|0|0|0|0|198|198\r\n";

QByteArray fileText(int pauseMs) {
    const QByteArray pause = "pause " + QByteArray::number(pauseMs / 1000.0) + "\n";
    QByteArray text = kBlock1 + "---\n" + pause + kBlock2 + "---\n" + pause + kBlock3;
    text.replace("\r\n", "\n");
    return text;
}

// The tests give blocks at once; joinDelay() tests the delay.
ServerOptions atOnce() {
    ServerOptions o;
    o.joinDelayMs = 0;
    return o;
}

std::unique_ptr<FeedServer> makeServer(int pauseMs, PlayerOptions playerOptions = {},
                                       ServerOptions serverOptions = atOnce()) {
    const ParseResult r = parseScenario(fileText(pauseMs), QStringLiteral("t"));
    if (!r.ok) {
        qFatal("%s", qPrintable(r.error));
    }
    auto server =
        std::make_unique<FeedServer>(std::make_unique<Player>(r.scenario, playerOptions), serverOptions);
    QString error;
    if (!server->listen(QHostAddress::LocalHost, 0, &error)) {
        qFatal("listen: %s", qPrintable(error));
    }
    return server;
}

struct Reader {
    QTcpSocket socket;
    QByteArray data;
    int arrivals = 0;
    bool disconnected = false;

    explicit Reader(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this]() {
            data += socket.readAll();
            ++arrivals;
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this]() { disconnected = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
};

} // namespace

class ServerTest : public QObject {
    Q_OBJECT

private slots:
    void reportsTheBoundPort() {
        auto server = makeServer(60'000);
        QVERIFY(server->port() != 0);
        QCOMPARE(server->address(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(!server->scenarioStarted()); // waiting for the first client

        FeedServer second(std::make_unique<Player>(Scenario{}, PlayerOptions{}), ServerOptions{});
        QString error;
        QVERIFY(!second.listen(QHostAddress::LocalHost, server->port(), &error));
        QVERIFY(!error.isEmpty());
    }

    void firstClientGetsTheFirstBlock() {
        auto server = makeServer(60'000);
        Reader reader(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(reader.data, kBlock1, 5000);
        QVERIFY(server->scenarioStarted());
        QCOMPARE(server->clientCount(), 1);
        // The client's own bytes are not read as anything; the feed goes on.
        reader.socket.write("hello\r\n");
        QTest::qWait(50);
        QCOMPARE(reader.data, kBlock1);
        QVERIFY(!reader.disconnected);
    }

    void lateClientGetsTheCurrentBlockAtOnce() {
        auto server = makeServer(150);
        Reader first(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(first.data, kBlock1 + kBlock2, 5000);
        Reader late(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(late.data, kBlock2, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(first.data, kBlock1 + kBlock2 + kBlock3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(late.data, kBlock2 + kBlock3, 5000);
        // At the end the connections stay open and idle; a new client still gets the last block.
        QTRY_VERIFY_WITH_TIMEOUT(server->player().finished(), 5000);
        Reader after(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(after.data, kBlock3, 5000);
        QVERIFY(!first.disconnected && !late.disconnected);
    }

    void splitArrivesInPieces() {
        PlayerOptions po;
        po.pieces = 3;
        po.piecePauseMs = 100;
        auto server = makeServer(60'000, po);
        Reader reader(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(reader.data, kBlock1, 5000);
        QVERIFY2(reader.arrivals >= 2, qPrintable(QString::number(reader.arrivals)));
    }

    void cp1252OnTheSocket() {
        PlayerOptions po;
        po.encoding = Encoding::Cp1252;
        auto server = makeServer(60'000, po);
        Reader reader(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(reader.data.endsWith("\r\n") && reader.data.count('\n') == 2, 5000);
        QVERIFY(reader.data.startsWith(
            "L\xE4nsm\xE4sterskap|Sport|Precision|1|1|0|52\r\n1|Anna Ek|Sk\xF6ldinge SKF|"));
    }

    void closeAfterK() {
        ServerOptions so = atOnce();
        so.closeAfter = 2;
        auto server = makeServer(20, {}, so);
        Reader reader(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(reader.disconnected, 5000);
        QCOMPARE(reader.data, kBlock1 + kBlock2);
        QTRY_COMPARE_WITH_TIMEOUT(server->clientCount(), 0, 5000);
    }

    // The soak's fault: the connection ends in the middle of a lane line, and the block a
    // reconnecting client is given comes in a short first piece and the rest.
    void closeMidLineAndAShortFirstPiece() {
        ServerOptions so = atOnce();
        so.closeAfter = 1;
        so.closeMidLine = true;
        so.firstPieceBytes = 4;
        PlayerOptions po;
        po.piecePauseMs = 100;
        auto server = makeServer(60'000, po, so);
        // Lane 1's line, 56 bytes without its CR LF: its first 28.
        const QByteArray halfLane = "1|Anna Ek|Sk\xC3\xB6ldinge SKF|C1|";
        Reader first(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(first.disconnected, 5000);
        QCOMPARE(first.data, kBlock1 + halfLane);
        Reader next(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(next.disconnected, 5000);
        QCOMPARE(next.data, kBlock1 + halfLane);
        QVERIFY2(next.arrivals >= 2, qPrintable(QString::number(next.arrivals)));
    }

    void closeAfterZeroClosesAtOnce() {
        ServerOptions so = atOnce();
        so.closeAfter = 0;
        auto server = makeServer(20, {}, so);
        Reader reader(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(reader.disconnected, 5000);
        QCOMPARE(reader.data, QByteArray());
    }

    void silentAfterK() {
        ServerOptions so = atOnce();
        so.silentAfter = 1;
        auto server = makeServer(20, {}, so);
        QSignalSpy ended(server.get(), &FeedServer::scenarioEnded);
        Reader reader(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);
        QTest::qWait(20);
        QCOMPARE(reader.data, kBlock1);
        QVERIFY(!reader.disconnected);
        QCOMPARE(server->clientCount(), 1);
    }

    void exitAtEndClosesAndFinishes() {
        ServerOptions so = atOnce();
        so.exitAtEnd = true;
        auto server = makeServer(20, {}, so);
        QSignalSpy finished(server.get(), &FeedServer::finished);
        QSignalSpy sent(server.get(), &FeedServer::blockSent);
        Reader reader(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(reader.disconnected, 5000);
        QCOMPARE(reader.data, kBlock1 + kBlock2 + kBlock3);
        QCOMPARE(sent.count(), 3);
        QCOMPARE(sent.at(2).at(0).toInt(), 3);
    }

    // A display is given its first block --join-delay after it connected, not before.
    void joinDelay() {
        ServerOptions so = atOnce();
        so.joinDelayMs = 60'000;
        auto held = makeServer(20, {}, so);
        Reader waiting(held->port());
        QTRY_COMPARE_WITH_TIMEOUT(held->clientCount(), 1, 5000);
        QTest::qWait(50);
        QVERIFY(!held->scenarioStarted());
        QCOMPARE(waiting.data, QByteArray());

        so.joinDelayMs = 30;
        auto server = makeServer(60'000, {}, so);
        Reader first(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(first.data, kBlock1, 5000);
        QVERIFY(server->scenarioStarted());
        Reader late(server->port());
        QTRY_COMPARE_WITH_TIMEOUT(late.data, kBlock1, 5000);
        // A client gone before its greeting is no trouble.
        Reader gone(server->port());
        gone.socket.abort();
        QTest::qWait(60);
        QCOMPARE(first.data, kBlock1);
    }

    void startNowPlaysWithoutClients() {
        ServerOptions so = atOnce();
        so.waitForClient = false;
        so.exitAtEnd = true;
        auto server = makeServer(10, {}, so);
        QSignalSpy finished(server.get(), &FeedServer::finished);
        server->start();
        QVERIFY(server->scenarioStarted());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
    }
};

QTEST_GUILESS_MAIN(ServerTest)
#include "server_test.moc"
