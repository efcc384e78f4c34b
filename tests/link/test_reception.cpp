// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/reception.h"

#include <QTest>

// The framing of received blocks: pieces joined into one block, a new block replacing the old,
// the bound, and the wait for a block still arriving.
class ReceptionTest : public QObject {
    Q_OBJECT

private slots:
    void arrivalsMakeTheBlocksLines_data();
    void arrivalsMakeTheBlocksLines();
    void blockPastTheBoundIsRefusedWhole();
    void stillArriving_data();
    void stillArriving();
    void refusedTextJoinsNoLaterBlock();
    void ruleTable_data();
    void ruleTable();
};

namespace {

const QByteArray Header = "Kval|Sport|Dag 1|3|0\r\n";
const QByteArray Lane1 = "1|Anna|Borås PK|Dam|Sport|60|95\r\n";
const QByteArray Lane2 = "2|Berit|Ulricehamn|Dam|Sport|60|96\r\n";

struct Arrival {
    QByteArray bytes;
    qint64 atMs;
    // A new connection begins before this arrival.
    bool newConnection = false;
    // A refresh takes what there is just before this arrival.
    bool takenBefore = false;
};

} // namespace

Q_DECLARE_METATYPE(QList<Arrival>)

void ReceptionTest::arrivalsMakeTheBlocksLines_data() {
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<QStringList>("lines");
    const QString header = QString::fromUtf8(Header.chopped(2));
    const QString lane1 = QString::fromUtf8(Lane1.chopped(2));
    const QString lane2 = QString::fromUtf8(Lane2.chopped(2));
    QTest::newRow("one whole block") << QList<Arrival>{{Header + Lane1, 0}}
                                     << QStringList{header, lane1, QString()};
    QTest::newRow("block in pieces before the refresh")
        << QList<Arrival>{{Header, 0}, {Lane1.left(5), 10}, {Lane1.mid(5) + Lane2, 20}}
        << QStringList{header, lane1, lane2, QString()};
    QTest::newRow("second whole block before the refresh replaces the first")
        << QList<Arrival>{{Header + Lane1, 0}, {Header + Lane2, 100}}
        << QStringList{header, lane2, QString()};
    QTest::newRow("lanes within the refresh wait continue the block")
        << QList<Arrival>{{Header + Lane1, 0}, {Lane2, 400}} << QStringList{header, lane1, lane2, QString()};
    QTest::newRow("lanes after the refresh wait of a whole block are dropped")
        << QList<Arrival>{{Header + Lane1, 0}, {Lane2, 700}} << QStringList{header, lane1, QString()};
    QTest::newRow("two whole blocks in one arrival: only the second")
        << QList<Arrival>{{Header + Lane1 + "Andra|Nat|Dag 2|4|1\r\n" + Lane2, 0}}
        << QStringList{QStringLiteral("Andra|Nat|Dag 2|4|1"), lane2, QString()};
    QTest::newRow("a second block begins in the middle of an arrival")
        << QList<Arrival>{{Header + Lane1.left(5), 0},
                          {Lane1.mid(5) + "Andra|Nat|Dag 2|4", 10},
                          {QByteArray("|1\r\n") + Lane2, 20}}
        << QStringList{QStringLiteral("Andra|Nat|Dag 2|4|1"), lane2, QString()};
    QTest::newRow("a lane of a shooter called Sport stays a lane")
        << QList<Arrival>{{Header + Lane1, 0},
                          {"3|Sport|K|D|Sport|60", 10},
                          {"|98|97|99|100|96|95|0|0|394|585\r\n", 20}}
        << QStringList{header, lane1, QStringLiteral("3|Sport|K|D|Sport|60|98|97|99|100|96|95|0|0|394|585"),
                       QString()};
    QTest::newRow("a block refused for its length: the next block starts at its header")
        << QList<Arrival>{{Header, 0},
                          {QByteArray(Reception::MaxBlockBytes, 'x'), 10},
                          {QByteArray("xx\r\n") + Lane2, 20},
                          {Header + Lane1, 30}}
        << QStringList{header, lane1, QString()};
    QTest::newRow("rest of a cut line after a too early refresh still joins")
        << QList<Arrival>{{Header + Lane1.left(5), 0}, {Lane1.mid(5), 700}}
        << QStringList{header, lane1, QString()};
    QTest::newRow("Windows-1252 text is read as such")
        << QList<Arrival>{{QByteArray("Kval|Sport|Sk\xf6vde|3|0\r\n"), 0}}
        << QStringList{QStringLiteral("Kval|Sport|Skövde|3|0"), QString()};
}

void ReceptionTest::arrivalsMakeTheBlocksLines() {
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(QStringList, lines);
    Reception reception;
    for (const Arrival& arrival : arrivals) {
        reception.receive(arrival.bytes, arrival.atMs);
    }
    QCOMPARE(reception.take(arrivals.last().atMs + Reception::LongestBlockWaitMs).answer,
             BlockTake::Answer::Lines);
    QCOMPARE(reception.arrRader(), lines);
}

void ReceptionTest::blockPastTheBoundIsRefusedWhole() {
    Reception reception;
    const QByteArray big(Reception::MaxBlockBytes - Header.size(), 'x');
    QCOMPARE(reception.receive(Header + big.left(big.size() - 1), 0), Reception::Taken::Block);
    QCOMPARE(reception.receive("y", 10), Reception::Taken::Block);
    QCOMPARE(reception.strMottaget().size(), Reception::MaxBlockBytes);
    QCOMPARE(reception.receive("z\r\n", 20), Reception::Taken::OverBound);
    QCOMPARE(reception.take(1000).answer, BlockTake::Answer::NoBlock);
    // The rest of the refused block is dropped; the next header begins the next block.
    QCOMPARE(reception.receive(Lane1, 30), Reception::Taken::Dropped);
    QCOMPARE(reception.receive(Header, 40), Reception::Taken::Block);
    QCOMPARE(reception.take(1000).answer, BlockTake::Answer::Lines);
    QCOMPARE(reception.arrRader(), (QStringList{QString::fromUtf8(Header.chopped(2)), QString()}));
}

void ReceptionTest::stillArriving_data() {
    QTest::addColumn<QByteArray>("soFar");
    QTest::addColumn<qint64>("startedMs");
    QTest::addColumn<qint64>("lastMs");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<bool>("waits");
    QTest::newRow("whole block: no wait")
        << Header + Lane1 << qint64(0) << qint64(400) << qint64(500) << false;
    QTest::newRow("cut line, last piece recent: wait")
        << Header + Lane1.left(5) << qint64(0) << qint64(400) << qint64(500) << true;
    QTest::newRow("cut line, last piece half a second ago: no wait")
        << Header + Lane1.left(5) << qint64(0) << qint64(0) << qint64(500) << false;
    QTest::newRow("cut line, block began 5 s ago: no wait")
        << Header + Lane1.left(5) << qint64(0) << qint64(4900) << qint64(5000) << false;
    QTest::newRow("nothing received: no wait")
        << QByteArray() << qint64(0) << qint64(0) << qint64(500) << false;
}

void ReceptionTest::stillArriving() {
    QFETCH(QByteArray, soFar);
    QFETCH(qint64, startedMs);
    QFETCH(qint64, lastMs);
    QFETCH(qint64, nowMs);
    QFETCH(bool, waits);
    QCOMPARE(Reception::stillArriving(soFar, startedMs, lastMs, nowMs), waits);
}

void ReceptionTest::refusedTextJoinsNoLaterBlock() {
    Reception reception;
    reception.receive(Header + Lane1.left(5), 0);
    reception.refuse();
    QCOMPARE(reception.receive(Lane1.mid(5) + Lane2, 10), Reception::Taken::Dropped);
    QCOMPARE(reception.receive(Header + Lane2, 20), Reception::Taken::Block);
    QCOMPARE(reception.strMottaget(), Header + Lane2);
}

// Every row of the rule table in docs/architecture.md, by the kind of arrival and the state it
// meets, and what the refresh takes in the end: the block's lines, or none.
void ReceptionTest::ruleTable_data() {
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<QStringList>("lines");
    const QByteArray header2 = "Andra|Nat|Dag 2|4|1\r\n";
    const QString h = QString::fromUtf8(Header.chopped(2));
    const QString h2 = QString::fromUtf8(header2.chopped(2));
    const QString l1 = QString::fromUtf8(Lane1.chopped(2));
    const QString l2 = QString::fromUtf8(Lane2.chopped(2));
    const QStringList none;

    QTest::newRow("header, nothing received: begins a block")
        << QList<Arrival>{{Header + Lane1, 0}} << QStringList{h, l1, ""};
    QTest::newRow("header, a block arriving: begins a new one")
        << QList<Arrival>{{Header + Lane1, 0}, {header2 + Lane2, 100}} << QStringList{h2, l2, ""};
    QTest::newRow("header, a block complete: begins a new one")
        << QList<Arrival>{{Header + Lane1, 0}, {header2 + Lane2, 700}} << QStringList{h2, l2, ""};

    QTest::newRow("lane-only, nothing received: dropped") << QList<Arrival>{{Lane1 + Lane2, 0}} << none;
    QTest::newRow("lane-only, a block arriving: continues it")
        << QList<Arrival>{{Header, 0}, {Lane1, 100}, {Lane2, 200}} << QStringList{h, l1, l2, ""};
    QTest::newRow("lane-only, a block complete: dropped")
        << QList<Arrival>{{Header + Lane1, 0}, {Lane2, 700}} << QStringList{h, l1, ""};

    QTest::newRow("junk, nothing received: dropped") << QList<Arrival>{{"||||\r\nH1\r\n\r\n", 0}} << none;
    QTest::newRow("junk, a block arriving: a line of the block")
        << QList<Arrival>{{Header + Lane1, 0}, {"\r\n", 100}, {Lane2, 200}} << QStringList{h, l1, "", l2, ""};
    QTest::newRow("junk, a block complete: dropped")
        << QList<Arrival>{{Header + Lane1, 0}, {"H1\r\n", 700}} << QStringList{h, l1, ""};

    QTest::newRow("cut, nothing received: the line waits for its end")
        << QList<Arrival>{{Header.left(6), 0}, {Header.mid(6) + Lane1, 700}} << QStringList{h, l1, ""};
    QTest::newRow("cut, nothing received, no end comes: a block without CR LF")
        << QList<Arrival>{{"Kval|Sport|Dag 1|3", 0}} << QStringList{"Kval|Sport|Dag 1|3"};
    QTest::newRow("cut, nothing received, its rest after a refresh: still that line")
        << QList<Arrival>{{Header.left(4), 0}, {Header.mid(4) + Lane1, 4200, false, true}}
        << QStringList{h, l1, ""};
    QTest::newRow("cut, nothing received, the line is a lane: dropped")
        << QList<Arrival>{{Lane1.left(5), 0}, {Lane1.mid(5), 100}} << none;
    QTest::newRow("cut, a block arriving: the rest continues it, however late")
        << QList<Arrival>{{Header + Lane1.left(5), 0}, {Lane1.mid(5), 3000}} << QStringList{h, l1, ""};
    QTest::newRow("cut, a block complete: the line waits for its end")
        << QList<Arrival>{{Header + Lane1, 0}, {header2.left(4), 700}, {header2.mid(4) + Lane2, 800}}
        << QStringList{h2, l2, ""};

    QTest::newRow("merged, nothing received: the newest header begins the block")
        << QList<Arrival>{{Header + Lane1 + header2 + Lane2, 0}} << QStringList{h2, l2, ""};
    QTest::newRow("merged, a block arriving: the newest header begins the block")
        << QList<Arrival>{{Header, 0}, {Lane1 + header2 + Lane2, 100}} << QStringList{h2, l2, ""};
    QTest::newRow("merged, a block complete: lanes before the header dropped")
        << QList<Arrival>{{Header + Lane1, 0}, {Lane2 + header2 + Lane1, 700}} << QStringList{h2, l1, ""};

    QTest::newRow("slow, a cut block: every piece continues it")
        << QList<Arrival>{{Header + Lane1.left(5), 0}, {Lane1.mid(5, 3), 800}, {Lane1.mid(8) + Lane2, 1600}}
        << QStringList{h, l1, l2, ""};

    QTest::newRow("new connection: a cut block left behind joins nothing")
        << QList<Arrival>{{Header + "4|Avbr", 0}, {header2 + Lane2, 100, true}} << QStringList{h2, l2, ""};
    QTest::newRow("new connection: lanes find no block to continue")
        << QList<Arrival>{{Header + Lane1, 0}, {Lane2, 100, true}} << none;
}

void ReceptionTest::ruleTable() {
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(QStringList, lines);
    Reception reception;
    for (const Arrival& arrival : arrivals) {
        if (arrival.newConnection) {
            reception.connectionStarted();
        }
        if (arrival.takenBefore) {
            QCOMPARE(reception.take(arrival.atMs).answer, BlockTake::Answer::NoBlock);
        }
        reception.receive(arrival.bytes, arrival.atMs);
    }
    const BlockTake taken = reception.take(arrivals.last().atMs + Reception::LongestBlockWaitMs);
    QCOMPARE(taken.answer, lines.isEmpty() ? BlockTake::Answer::NoBlock : BlockTake::Answer::Lines);
    QCOMPARE(taken.lines, lines);
}

QTEST_GUILESS_MAIN(ReceptionTest)
#include "test_reception.moc"
