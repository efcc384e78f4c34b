#include "link/block_assembly.h"

#include <QTest>

class BlockAssemblyTest : public QObject {
    Q_OBJECT

private slots:
    void startsLikeHeader_data();
    void startsLikeHeader();
    void continuesBlock_data();
    void continuesBlock();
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
    QTest::newRow("whole block, then lane lines after the refresh")
        << whole << QByteArray("2|Skytt|K|D\r\n") << false << false;
    QTest::newRow("whole block, then a new block after the refresh") << whole << header << false << false;
}

void BlockAssemblyTest::continuesBlock() {
    QFETCH(QByteArray, soFar);
    QFETCH(QByteArray, arrival);
    QFETCH(bool, refreshPending);
    QFETCH(bool, continues);
    QCOMPARE(::continuesBlock(soFar, arrival, refreshPending), continues);
}

QTEST_GUILESS_MAIN(BlockAssemblyTest)
#include "test_block_assembly.moc"
