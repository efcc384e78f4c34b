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
};

namespace {

const QByteArray Header = "Kval|Sport|Dag 1|3|0\r\n";
const QByteArray Lane1 = "1|Anna|Borås PK|Dam|Sport|60|95\r\n";
const QByteArray Lane2 = "2|Berit|Ulricehamn|Dam|Sport|60|96\r\n";

struct Arrival {
    QByteArray bytes;
    qint64 atMs;
    bool refreshPending;
};

} // namespace

Q_DECLARE_METATYPE(QList<Arrival>)

void ReceptionTest::arrivalsMakeTheBlocksLines_data() {
    QTest::addColumn<QList<Arrival>>("arrivals");
    QTest::addColumn<QStringList>("lines");
    const QString header = QString::fromUtf8(Header.chopped(2));
    const QString lane1 = QString::fromUtf8(Lane1.chopped(2));
    const QString lane2 = QString::fromUtf8(Lane2.chopped(2));
    QTest::newRow("one whole block") << QList<Arrival>{{Header + Lane1, 0, false}}
                                     << QStringList{header, lane1, QString()};
    QTest::newRow("block in pieces before the refresh")
        << QList<Arrival>{{Header, 0, false}, {Lane1.left(5), 10, true}, {Lane1.mid(5) + Lane2, 20, true}}
        << QStringList{header, lane1, lane2, QString()};
    QTest::newRow("second whole block before the refresh replaces the first")
        << QList<Arrival>{{Header + Lane1, 0, false}, {Header + Lane2, 100, true}}
        << QStringList{header, lane2, QString()};
    QTest::newRow("lanes after the refresh continue the block on screen")
        << QList<Arrival>{{Header + Lane1, 0, false}, {Lane2, 700, false}}
        << QStringList{header, lane1, lane2, QString()};
    QTest::newRow("two whole blocks in one arrival: only the second")
        << QList<Arrival>{{Header + Lane1 + "Andra|Nat|Dag 2|4|1\r\n" + Lane2, 0, false}}
        << QStringList{QStringLiteral("Andra|Nat|Dag 2|4|1"), lane2, QString()};
    QTest::newRow("a second block begins in the middle of an arrival")
        << QList<Arrival>{{Header + Lane1.left(5), 0, false},
                          {Lane1.mid(5) + "Andra|Nat|Dag 2|4", 10, true},
                          {QByteArray("|1\r\n") + Lane2, 20, true}}
        << QStringList{QStringLiteral("Andra|Nat|Dag 2|4|1"), lane2, QString()};
    QTest::newRow("a lane of a shooter called Sport stays a lane")
        << QList<Arrival>{{Header + Lane1, 0, false},
                          {"3|Sport|K|D|Sport|60", 10, true},
                          {"|98|97|99|100|96|95|0|0|394|585\r\n", 20, true}}
        << QStringList{header, lane1, QStringLiteral("3|Sport|K|D|Sport|60|98|97|99|100|96|95|0|0|394|585"),
                       QString()};
    QTest::newRow("a block refused for its length: the next block starts at its header")
        << QList<Arrival>{{Header, 0, false},
                          {QByteArray(Reception::MaxBlockBytes, 'x'), 10, true},
                          {QByteArray("xx\r\n") + Lane2, 20, true},
                          {Header + Lane1, 30, false}}
        << QStringList{header, lane1, QString()};
    QTest::newRow("rest of a cut line after a too early refresh still joins")
        << QList<Arrival>{{Header + Lane1.left(5), 0, false}, {Lane1.mid(5), 700, false}}
        << QStringList{header, lane1, QString()};
    QTest::newRow("Windows-1252 text is read as such")
        << QList<Arrival>{{QByteArray("Kval|Sport|Sk\xf6vde|3|0\r\n"), 0, false}}
        << QStringList{QStringLiteral("Kval|Sport|Skövde|3|0"), QString()};
}

void ReceptionTest::arrivalsMakeTheBlocksLines() {
    QFETCH(QList<Arrival>, arrivals);
    QFETCH(QStringList, lines);
    Reception reception;
    for (const Arrival& arrival : arrivals) {
        reception.receive(arrival.bytes, arrival.atMs, arrival.refreshPending);
    }
    QVERIFY(reception.readBlock());
    QCOMPARE(reception.arrRader(), lines);
}

void ReceptionTest::blockPastTheBoundIsRefusedWhole() {
    Reception reception;
    const QByteArray big(Reception::MaxBlockBytes - Header.size(), 'x');
    QCOMPARE(reception.receive(Header + big.left(big.size() - 1), 0, true), Reception::Taken::Block);
    QCOMPARE(reception.receive("y", 10, true), Reception::Taken::Block);
    QCOMPARE(reception.strMottaget().size(), Reception::MaxBlockBytes);
    QCOMPARE(reception.receive("z\r\n", 20, true), Reception::Taken::OverBound);
    QVERIFY(!reception.readBlock());
    // The rest of the refused block is dropped; the next header begins the next block.
    QCOMPARE(reception.receive(Lane1, 30, false), Reception::Taken::Dropped);
    QCOMPARE(reception.receive(Header, 40, false), Reception::Taken::Block);
    QVERIFY(reception.readBlock());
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
    reception.receive(Header + Lane1.left(5), 0, false);
    reception.refuse();
    QCOMPARE(reception.receive(Lane1.mid(5) + Lane2, 10, false), Reception::Taken::Dropped);
    QCOMPARE(reception.receive(Header + Lane2, 20, false), Reception::Taken::Block);
    QCOMPARE(reception.strMottaget(), Header + Lane2);
}

QTEST_GUILESS_MAIN(ReceptionTest)
#include "test_reception.moc"
