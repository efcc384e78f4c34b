// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The fault options: malformed headers, long lines, split and bytewise sending, cp1252 on the wire.

#include "feed/block.h"
#include "feed/faults.h"
#include "feed/player.h"

#include <QTest>

using namespace feed;

namespace {

Block sampleBlock() {
    Block block;
    block.lines << headerFields({QStringLiteral("Länsmästerskap"), QStringLiteral("Sport"),
                                 QStringLiteral("Dag 1"), 3, false, true, 50.0});
    block.lines << sportLine(
        {1, QStringLiteral("Skytt Ett"), QStringLiteral("Exempelklubben"), QStringLiteral("D")}, 60,
        {98, 97, 99, 100, 96, 95}, 394, 585);
    block.lines << sportLine({2, {}, {}, {}}, 60, {}, 0, 0);
    return block;
}

Scenario oneBlock(const Block& block) {
    Scenario s;
    s.name = QStringLiteral("one");
    s.steps << Step::send(block);
    return s;
}

} // namespace

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void malformedHeaders_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header");
        QTest::newRow("none") << int(Malformed::None)
                              << QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0|1|50");
        QTest::newRow("missing-fields")
            << int(Malformed::MissingFields) << QStringLiteral("Länsmästerskap|Sport|Dag 1");
        QTest::newRow("letter-squad")
            << int(Malformed::LetterSquad) << QStringLiteral("Länsmästerskap|Sport|Dag 1|A|0|1|50");
        QTest::newRow("squad-overflow")
            << int(Malformed::SquadOverflow) << QStringLiteral("Länsmästerskap|Sport|Dag 1|70000|0|1|50");
    }
    void malformedHeaders() {
        QFETCH(int, kind);
        QFETCH(QString, header);
        const Block block = applyContentFaults(sampleBlock(), {static_cast<Malformed>(kind), false});
        QCOMPARE(lineText(block.lines.first()), header);
        // The data lines are not touched.
        QCOMPARE(block.lines.mid(1), sampleBlock().lines.mid(1));
    }

    void malformedShortHeaders() {
        Block block;
        block.lines << QStringList{QStringLiteral("Kort")};
        QCOMPARE(lineText(applyContentFaults(block, {Malformed::MissingFields, false}).lines.first()),
                 QStringLiteral("Kort||"));
        QCOMPARE(lineText(applyContentFaults(block, {Malformed::LetterSquad, false}).lines.first()),
                 QStringLiteral("Kort|||A"));
        QCOMPARE(applyContentFaults(Block{}, {Malformed::MissingFields, true}), Block{});
    }

    void malformedNames() {
        QCOMPARE(malformedFromName(QStringLiteral("missing-fields")),
                 std::optional(Malformed::MissingFields));
        QCOMPARE(malformedFromName(QStringLiteral("letter-squad")), std::optional(Malformed::LetterSquad));
        QCOMPARE(malformedFromName(QStringLiteral("squad-overflow")),
                 std::optional(Malformed::SquadOverflow));
        QCOMPARE(malformedFromName(QStringLiteral("squad")), std::nullopt);
        for (const Malformed m :
             {Malformed::None, Malformed::MissingFields, Malformed::LetterSquad, Malformed::SquadOverflow}) {
            QCOMPARE(malformedFromName(malformedName(m)), std::optional(m));
        }
    }

    void longLines() {
        const Block block = applyContentFaults(sampleBlock(), {Malformed::None, true});
        QCOMPARE(block.lines.first(), sampleBlock().lines.first()); // the header keeps its fields
        for (qsizetype i = 1; i < block.lines.size(); ++i) {
            QCOMPARE(block.lines.at(i).size(), kLongLineFields);
            QVERIFY(block.lines.at(i).size() > 17);
            QCOMPARE(block.lines.at(i).mid(0, 16), sampleBlock().lines.at(i));
        }
        QVERIFY(blockText(block).endsWith(
            QStringLiteral("|585|0|0|0|0\r\n2||||Sport|60|0|0|0|0|0|0|0|0|0|0|0|0|0|0\r\n")));
    }

    void split_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("whole") << 10 << 1 << QList<int>{10};
        QTest::newRow("zero is whole") << 10 << 0 << QList<int>{10};
        QTest::newRow("even") << 9 << 3 << QList<int>{3, 3, 3};
        QTest::newRow("remainder first") << 11 << 3 << QList<int>{4, 4, 3};
        QTest::newRow("more pieces than bytes") << 3 << 5 << QList<int>{1, 1, 1};
        QTest::newRow("bytewise") << 4 << 4 << QList<int>{1, 1, 1, 1};
        QTest::newRow("one byte") << 1 << 7 << QList<int>{1};
    }
    void split() {
        QFETCH(int, size);
        QFETCH(int, pieces);
        QFETCH(QList<int>, sizes);
        QByteArray bytes;
        for (int i = 0; i < size; ++i) {
            bytes.append(static_cast<char>('a' + i % 26));
        }
        const QList<QByteArray> parts = splitBytes(bytes, pieces);
        QList<int> got;
        for (const QByteArray& p : parts) {
            got << static_cast<int>(p.size());
        }
        QCOMPARE(got, sizes);
        QCOMPARE(parts.join(), bytes);
    }

    // --split N through the player: N arrivals that concatenate back to the block, pauses between them.
    void splitBlockConcatenates_data() {
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("encoding");
        QTest::newRow("2 utf8") << 2 << int(Encoding::Utf8);
        QTest::newRow("3 utf8") << 3 << int(Encoding::Utf8);
        QTest::newRow("7 cp1252") << 7 << int(Encoding::Cp1252);
        QTest::newRow("50 utf8") << 50 << int(Encoding::Utf8);
    }
    void splitBlockConcatenates() {
        QFETCH(int, pieces);
        QFETCH(int, encoding);
        PlayerOptions options;
        options.pieces = pieces;
        options.piecePauseMs = 50;
        options.encoding = static_cast<Encoding>(encoding);
        const QByteArray whole = Player::render(sampleBlock(), options);
        Player player(oneBlock(sampleBlock()), options);
        QByteArray joined;
        int sends = 0;
        int pauses = 0;
        for (;;) {
            const Action a = player.nextAction();
            if (a.kind == Action::Kind::End) {
                break;
            }
            if (a.kind == Action::Kind::Pause) {
                QCOMPARE(a.pauseMs, 50);
                ++pauses;
                continue;
            }
            QCOMPARE(a.blockStart, sends == 0);
            QCOMPARE(a.blockEnd, sends == pieces - 1);
            QVERIFY(!a.bytes.isEmpty());
            joined += a.bytes;
            ++sends;
        }
        QCOMPARE(sends, pieces);
        QCOMPARE(pauses, pieces - 1);
        QCOMPARE(joined, whole);
        QCOMPARE(player.currentBlock(), whole);
    }

    void bytewise() {
        PlayerOptions options;
        options.bytewise = true;
        options.piecePauseMs = 2;
        const QByteArray whole = Player::render(sampleBlock(), options);
        Player player(oneBlock(sampleBlock()), options);
        QByteArray joined;
        int sends = 0;
        for (Action a = player.nextAction(); a.kind != Action::Kind::End; a = player.nextAction()) {
            if (a.kind == Action::Kind::Send) {
                QCOMPARE(a.bytes.size(), qsizetype(1));
                joined += a.bytes;
                ++sends;
            } else {
                QCOMPARE(a.pauseMs, 2);
            }
        }
        QCOMPARE(sends, whole.size());
        QCOMPARE(joined, whole);
    }

    void cp1252OnTheWire() {
        PlayerOptions options;
        options.encoding = Encoding::Cp1252;
        const QByteArray bytes = Player::render(sampleBlock(), options);
        QVERIFY(bytes.startsWith("L\xE4nsm\xE4sterskap|Sport|Dag 1|3|0|1|50\r\n"));
        options.encoding = Encoding::Utf8;
        QVERIFY(Player::render(sampleBlock(), options).startsWith("L\xC3\xA4nsm\xC3\xA4sterskap|Sport|"));
    }

    void faultsCombine() {
        PlayerOptions options;
        options.encoding = Encoding::Cp1252;
        options.faults = {Malformed::SquadOverflow, true};
        const QByteArray bytes = Player::render(sampleBlock(), options);
        QVERIFY(bytes.startsWith("L\xE4nsm\xE4sterskap|Sport|Dag 1|70000|0|1|50\r\n1|Skytt Ett|"));
        QCOMPARE(bytes.count('\n'), 3);
        QCOMPARE(bytes.split('\n').at(1).count('|'), kLongLineFields - 1);
    }
};

QTEST_GUILESS_MAIN(FaultsTest)
#include "faults_test.moc"
