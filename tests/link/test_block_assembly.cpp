// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/block_assembly.h"

#include <QTest>

using framing::LineKind;
using framing::Rule;
using framing::State;

// The framing's pure functions, one table each: what a line is, the state of reception, and the
// rule for a line in a state.
class BlockAssemblyTest : public QObject {
    Q_OBJECT

private slots:
    void lineKind_data();
    void lineKind();
    void stateOf_data();
    void stateOf();
    void ruleFor_data();
    void ruleFor();
};

void BlockAssemblyTest::lineKind_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<LineKind>("kind");
    QTest::newRow("header") << QByteArray("Länsmästerskap|Sport|Dag 1|3|0") << LineKind::Header;
    QTest::newRow("header of a Nat competition") << QByteArray("Kval|Nat|Dag 2|1") << LineKind::Header;
    QTest::newRow("header of two fields") << QByteArray("Kval|Mix") << LineKind::Header;
    QTest::newRow("header of three fields (its reading fails with 9)")
        << QByteArray("Kval|Sport|Dag 1") << LineKind::Header;
    QTest::newRow("header with fields beyond those read")
        << QByteArray("Kval|Nat|D|3|0|0|52|x|y|z") << LineKind::Header;
    QTest::newRow("header of fifteen fields")
        << QByteArray("Tävling|Sport|Dag 2|4|1|0|52|7|8|9|10|11|12|13|14") << LineKind::Header;
    QTest::newRow("type in other letter case")
        << QByteArray("Tävling|sport|Dag 2|4|0|1|50") << LineKind::Header;
    QTest::newRow("unknown type") << QByteArray("Kval|Foo|Dag 1|3") << LineKind::Header;
    QTest::newRow("empty competition name") << QByteArray("|Sport|Dag 2|4|0|1|50") << LineKind::Header;
    QTest::newRow("competition with a number for a name")
        << QByteArray("2024|Nat|Dag 1|3|0") << LineKind::Header;
    QTest::newRow("squad no number, not a lane (its reading fails with 13)")
        << QByteArray("Kval|Sport|Dag 1|x|0") << LineKind::Header;

    QTest::newRow("lane") << QByteArray("7|Mikael Åkesson|Nyköpings PSK|D|Sport|60|90") << LineKind::Lane;
    QTest::newRow("short lane") << QByteArray("3|Sportsson|K|D") << LineKind::Lane;
    QTest::newRow("lane number and a name") << QByteArray("12|Nat") << LineKind::Lane;
    QTest::newRow("lane of a shooter called Sport")
        << QByteArray("3|Sport|K|D|Sport|60|98|97|99|100|96|95|0|0|394|585") << LineKind::Lane;
    QTest::newRow("Nat lane") << QByteArray("1|Nat|K|D|Nat|0|1|2|3|4|5|6|7|8|9") << LineKind::Lane;
    QTest::newRow("empty lane") << QByteArray("2||||Sport|60|0|0|0|0|0|0|0|0|0|0") << LineKind::Lane;
    QTest::newRow("lane whose class is a number") << QByteArray("5|Skytt|K|1|Sport|60") << LineKind::Lane;

    QTest::newRow("empty line") << QByteArray() << LineKind::Junk;
    QTest::newRow("one field") << QByteArray("H1") << LineKind::Junk;
    QTest::newRow("a number alone") << QByteArray("12") << LineKind::Junk;
    QTest::newRow("bars only") << QByteArray("||||") << LineKind::Junk;
    QTest::newRow("no name and no type") << QByteArray("||Dag 1|3") << LineKind::Junk;
}

void BlockAssemblyTest::lineKind() {
    QFETCH(QByteArray, line);
    QFETCH(LineKind, kind);
    QCOMPARE(framing::lineKind(line), kind);
}

void BlockAssemblyTest::stateOf_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<qint64>("lastPieceMs");
    QTest::addColumn<qint64>("nowMs");
    QTest::addColumn<State>("state");
    const QByteArray whole = "Kval|Sport|Dag 1|3|0\r\n1|Skytt|K|D|Sport|60|98\r\n";
    QTest::newRow("nothing") << QByteArray() << qint64(0) << qint64(0) << State::NothingReceived;
    QTest::newRow("whole, last piece just now")
        << whole << qint64(1000) << qint64(1000) << State::BlockArriving;
    QTest::newRow("whole, last piece within the refresh wait")
        << whole << qint64(1000) << qint64(1499) << State::BlockArriving;
    QTest::newRow("whole, the refresh wait over")
        << whole << qint64(1000) << qint64(1500) << State::BlockComplete;
    QTest::newRow("cut line, long after")
        << whole + "2|Sk" << qint64(1000) << qint64(60000) << State::BlockArriving;
}

void BlockAssemblyTest::stateOf() {
    QFETCH(QByteArray, block);
    QFETCH(qint64, lastPieceMs);
    QFETCH(qint64, nowMs);
    QFETCH(State, state);
    QCOMPARE(framing::stateOf(block, lastPieceMs, nowMs), state);
}

void BlockAssemblyTest::ruleFor_data() {
    QTest::addColumn<State>("state");
    QTest::addColumn<LineKind>("kind");
    QTest::addColumn<Rule>("rule");
    QTest::newRow("nothing received, header")
        << State::NothingReceived << LineKind::Header << Rule::StartsBlock;
    QTest::newRow("nothing received, lane") << State::NothingReceived << LineKind::Lane << Rule::Dropped;
    QTest::newRow("nothing received, junk") << State::NothingReceived << LineKind::Junk << Rule::Dropped;
    QTest::newRow("arriving, header") << State::BlockArriving << LineKind::Header << Rule::StartsBlock;
    QTest::newRow("arriving, lane") << State::BlockArriving << LineKind::Lane << Rule::Continues;
    QTest::newRow("arriving, junk") << State::BlockArriving << LineKind::Junk << Rule::Continues;
    QTest::newRow("complete, header") << State::BlockComplete << LineKind::Header << Rule::StartsBlock;
    QTest::newRow("complete, lane") << State::BlockComplete << LineKind::Lane << Rule::Dropped;
    QTest::newRow("complete, junk") << State::BlockComplete << LineKind::Junk << Rule::Dropped;
}

void BlockAssemblyTest::ruleFor() {
    QFETCH(State, state);
    QFETCH(LineKind, kind);
    QFETCH(Rule, rule);
    QCOMPARE(framing::ruleFor(state, kind), rule);
}

QTEST_GUILESS_MAIN(BlockAssemblyTest)
#include "test_block_assembly.moc"
