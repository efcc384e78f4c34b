// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/block_assembly.h"

#include <QTest>

class BlockAssemblyTest : public QObject {
    Q_OBJECT

private slots:
    void startsLikeHeader_data();
    void startsLikeHeader();
    void continuesBlock_data();
    void continuesBlock();
    void isHeaderLine_data();
    void isHeaderLine();
};

void BlockAssemblyTest::startsLikeHeader_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("header");
    QTest::newRow("whole header") << QByteArray("Länsmästerskap|Sport|Dag 1|3|0\r\n") << true;
    QTest::newRow("header of a Nat competition") << QByteArray("Kval|Nat|Dag 2|1") << true;
    QTest::newRow("header of a Mix competition") << QByteArray("Kval|Mix|x") << true;
    QTest::newRow("header cut inside its type") << QByteArray("Kval|Spo") << true;
    QTest::newRow("header cut after its first bar") << QByteArray("Kval|") << true;
    QTest::newRow("header cut inside the name") << QByteArray("Läns") << true;
    QTest::newRow("lane line") << QByteArray("7|Mikael Åkesson|Nyköpings PSK|D|Sport|60|90\r\n") << false;
    QTest::newRow("lane line cut after its number") << QByteArray("12") << false;
    QTest::newRow("lane of a shooter called Sport? a name, not a type")
        << QByteArray("3|Sportsson|K|D") << false;
    QTest::newRow("type in other letter case") << QByteArray("Kval|sport|Dag 1|3") << false;
    QTest::newRow("rest of a lane line") << QByteArray("|98|97|99\r\n8|Agneta") << false;
    QTest::newRow("rest of a line that ended just before its CR LF") << QByteArray("\r\n8|Agneta") << false;
    QTest::newRow("lane number and a bar") << QByteArray("2|") << false;
    QTest::newRow("lane number and a name's first letter") << QByteArray("2|S") << false;
    QTest::newRow("lane of a shooter called Nat, cut") << QByteArray("12|Nat") << false;
    QTest::newRow("lane of a shooter called Sport, cut") << QByteArray("3|Sport|K|D|Sport|60") << false;
    QTest::newRow("whole lane of a shooter called Sport")
        << QByteArray("3|Sport|K|D|Sport|60|98|97|99|100|96|95|0|0|394|585\r\n") << false;
    QTest::newRow("whole header of a competition with a number for a name")
        << QByteArray("2024|Nat|Dag 1|3|0\r\n") << true;
}

void BlockAssemblyTest::startsLikeHeader() {
    QFETCH(QByteArray, text);
    QFETCH(bool, header);
    QCOMPARE(::startsLikeHeader(text), header);
}

void BlockAssemblyTest::continuesBlock_data() {
    QTest::addColumn<QByteArray>("soFar");
    QTest::addColumn<QByteArray>("arrival");
    QTest::addColumn<bool>("refreshPending");
    QTest::addColumn<bool>("continues");

    const QByteArray header = "Kval|Sport|Dag 1|3|0\r\n";
    const QByteArray whole = header + "1|Skytt|K|D|Sport|60|98\r\n";
    QTest::newRow("first arrival") << QByteArray() << header << false << false;
    QTest::newRow("unfinished block, refresh pending")
        << header + "1|Sk" << QByteArray("ytt|K\r\n") << true << true;
    QTest::newRow("unfinished block, even a header-like piece")
        << QByteArray("Kv") << QByteArray("al|Sport|D") << true << true;
    QTest::newRow("unfinished block after an early refresh")
        << header + "1|Sk" << QByteArray("ytt|K\r\n") << false << true;
    QTest::newRow("block without CR LF, then a new block")
        << QByteArray("Kval|Sport|Dag 1|3") << header << false << false;
    QTest::newRow("whole block, then lane lines before the refresh")
        << header << QByteArray("1|Skytt|K|D\r\n") << true << true;
    QTest::newRow("whole block, then a new block before the refresh") << whole << header << true << false;
    QTest::newRow("whole block, then lane lines after the refresh: the block on screen goes on")
        << whole << QByteArray("2|Skytt|K|D\r\n") << false << true;
    QTest::newRow("whole block, then a lane of a shooter called Sport")
        << whole << QByteArray("3|Sport|K|D|Sport|60") << false << true;
    QTest::newRow("whole block, then a lane number alone") << whole << QByteArray("2|") << true << true;
    QTest::newRow("whole block, then a new block after the refresh") << whole << header << false << false;
}

void BlockAssemblyTest::continuesBlock() {
    QFETCH(QByteArray, soFar);
    QFETCH(QByteArray, arrival);
    QFETCH(bool, refreshPending);
    QFETCH(bool, continues);
    QCOMPARE(::continuesBlock(soFar, arrival, refreshPending), continues);
}

void BlockAssemblyTest::isHeaderLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<bool>("header");
    QTest::newRow("header") << QByteArray("Kval|Sport|Dag 1|3|0|1|52") << true << true;
    QTest::newRow("header of two fields") << QByteArray("Kval|Mix") << true << true;
    QTest::newRow("header with fields beyond those read")
        << QByteArray("Kval|Nat|D|3|0|0|52|x|y|z") << true << true;
    QTest::newRow("as many fields as a Nat lane")
        << QByteArray("1|Nat|K|D|Nat|0|1|2|3|4|5|6|7|8|9") << true << false;
    QTest::newRow("type in other letter case") << QByteArray("Kval|sport|Dag 1|3|0") << true << false;
    QTest::newRow("no name") << QByteArray("|Sport|Dag 1|3|0") << true << false;
    QTest::newRow("unfinished, type whole") << QByteArray("Kval|Sport|Da") << false << true;
    QTest::newRow("unfinished, type cut") << QByteArray("Kval|Spo") << false << false;
    QTest::newRow("unfinished, after a lane number") << QByteArray("3|Sport|K|D") << false << false;
}

void BlockAssemblyTest::isHeaderLine() {
    QFETCH(QByteArray, line);
    QFETCH(bool, whole);
    QFETCH(bool, header);
    QCOMPARE(::isHeaderLine(line, whole), header);
}

QTEST_GUILESS_MAIN(BlockAssemblyTest)
#include "test_block_assembly.moc"
