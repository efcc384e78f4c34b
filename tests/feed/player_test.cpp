// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The player's timeline, stepped in virtual time: no test here sleeps.

#include "feed/builtin_scenarios.h"
#include "feed/player.h"
#include "feed/scenario_file.h"

#include <QTest>

using namespace feed;

namespace {

// What a run of the player sends, with the virtual time of each send, until End or `limit` actions.
struct Run {
    QStringList sends; // "t=<ms> <bytes>" with CR and LF shown as <CR> and <LF>
    qint64 endMs = 0;
    bool ended = false;
};

Run run(Player& player, int limit = 10'000) {
    Run r;
    qint64 now = 0;
    for (int i = 0; i < limit; ++i) {
        const Action a = player.nextAction();
        if (a.kind == Action::Kind::End) {
            r.ended = true;
            break;
        }
        if (a.kind == Action::Kind::Pause) {
            now += a.pauseMs;
            continue;
        }
        QByteArray shown = a.bytes;
        shown.replace("\r", "<CR>").replace("\n", "<LF>");
        r.sends << QStringLiteral("t=%1 %2").arg(now).arg(QString::fromUtf8(shown));
    }
    r.endMs = now;
    return r;
}

Scenario parse(const char* text) {
    const ParseResult r = parseScenario(QByteArray(text), QStringLiteral("t"));
    if (!r.ok) {
        qFatal("%s", qPrintable(r.error));
    }
    return r.scenario;
}

} // namespace

class PlayerTest : public QObject {
    Q_OBJECT

private slots:
    void pausesFromTheFile() {
        Player p(parse("pause 1\nA|Sport|x|1\n---\npause 2.5\nB|Sport|x|1\n---\npause 0.5\n"),
                 PlayerOptions{});
        const Run r = run(p);
        QCOMPARE(r.sends, (QStringList{QStringLiteral("t=1000 A|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=3500 B|Sport|x|1<CR><LF>")}));
        QVERIFY(r.ended);
        QCOMPARE(r.endMs, 4000);
        QVERIFY(p.finished());
        // Once ended, always End.
        QCOMPARE(p.nextAction().kind, Action::Kind::End);
        QCOMPARE(p.nextAction().kind, Action::Kind::End);
    }

    // Blocks without a pause between them are --interval apart; "pause 0" puts them back to back.
    void defaultPauseBetweenBlocks() {
        PlayerOptions o;
        o.defaultPauseMs = 700;
        Player p(parse("A|Sport|x|1\n---\nB|Sport|x|1\n---\npause 0\nC|Sport|x|1\n"), o);
        const Run r = run(p);
        QCOMPARE(r.sends, (QStringList{QStringLiteral("t=0 A|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=700 B|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=700 C|Sport|x|1<CR><LF>")}));
        QCOMPARE(r.endMs, 700);
    }

    void loopWrapsWithAPause() {
        PlayerOptions o;
        o.loop = true;
        o.defaultPauseMs = 1000;
        Player p(parse("A|Sport|x|1\n---\npause 3\nB|Sport|x|1\n"), o);
        const Run r = run(p, 11);
        QCOMPARE(r.sends, (QStringList{QStringLiteral("t=0 A|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=3000 B|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=4000 A|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=7000 B|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=8000 A|Sport|x|1<CR><LF>"),
                                       QStringLiteral("t=11000 B|Sport|x|1<CR><LF>")}));
        QVERIFY(!r.ended);
        QVERIFY(!p.finished());
        QCOMPARE(p.blocksBegun(), 6);
        QCOMPARE(p.currentBlockNumber(), 2);

        // A scenario that ends with a pause wraps without another.
        Player q(parse("A|Sport|x|1\n---\npause 2\n"), o);
        QCOMPARE(run(q, 5).sends, (QStringList{QStringLiteral("t=0 A|Sport|x|1<CR><LF>"),
                                               QStringLiteral("t=2000 A|Sport|x|1<CR><LF>"),
                                               QStringLiteral("t=4000 A|Sport|x|1<CR><LF>")}));
    }

    void splitPiecesInVirtualTime() {
        PlayerOptions o;
        o.pieces = 3;
        o.piecePauseMs = 50;
        Player p(parse("ABCDEFGH\n---\npause 2\nXY\n"), o); // 10 and 4 bytes with CR LF
        const Run r = run(p);
        QCOMPARE(r.sends, (QStringList{QStringLiteral("t=0 ABCD"), QStringLiteral("t=50 EFG"),
                                       QStringLiteral("t=100 H<CR><LF>"), QStringLiteral("t=2100 XY"),
                                       QStringLiteral("t=2150 <CR>"), QStringLiteral("t=2200 <LF>")}));
        // Pieces may cut a CR LF in two.
    }

    // Every second block goes out with the next one in one send, numbered as the second; a pause
    // step between them keeps them apart; pieces cut the pair as one.
    void mergeEveryJoinsTwoBlocksInOneSend() {
        PlayerOptions o;
        o.defaultPauseMs = 100;
        o.mergeEvery = 2;
        Player p(parse("A|Sport|x|1\n---\nB|Sport|x|2\n---\nC|Sport|x|3\n---\nD|Sport|x|4\n---\n"
                       "pause 1\nE|Sport|x|5\n"),
                 o);
        QList<int> numbers;
        Run r;
        qint64 now = 0;
        for (Action a = p.nextAction(); a.kind != Action::Kind::End; a = p.nextAction()) {
            if (a.kind == Action::Kind::Pause) {
                now += a.pauseMs;
                continue;
            }
            numbers << a.blockNumber;
            r.sends << QStringLiteral("t=%1 %2").arg(now).arg(
                QString::fromUtf8(a.bytes).replace(QStringLiteral("\r\n"), QStringLiteral("/")));
        }
        QCOMPARE(
            r.sends,
            (QStringList{QStringLiteral("t=0 A|Sport|x|1/"), QStringLiteral("t=100 B|Sport|x|2/C|Sport|x|3/"),
                         QStringLiteral("t=200 D|Sport|x|4/"), QStringLiteral("t=1200 E|Sport|x|5/")}));
        QCOMPARE(numbers, (QList<int>{1, 3, 4, 5}));
        QCOMPARE(p.blocksBegun(), 5);

        o.pieces = 3;
        o.mergeEvery = 1;
        Player q(parse("A|Sport|x|1\n---\nB|Sport|x|2\n"), o);
        QCOMPARE(run(q).sends,
                 (QStringList{QStringLiteral("t=0 A|Sport|x"), QStringLiteral("t=50 |1<CR><LF>B|Spo"),
                              QStringLiteral("t=100 rt|x|2<CR><LF>")}));
        QCOMPARE(q.currentBlock(), QByteArray("B|Sport|x|2\r\n"));
    }

    void currentBlockFollowsTheSending() {
        PlayerOptions o;
        o.pieces = 2;
        o.piecePauseMs = 10;
        Player p(parse("A|Sport|x|1\n---\npause 1\nB|Sport|x|2\n"), o);
        QVERIFY(p.currentBlock().isEmpty());
        QCOMPARE(p.currentBlockNumber(), 0);
        Action a = p.nextAction();
        QVERIFY(a.blockStart && !a.blockEnd);
        QCOMPARE(a.blockNumber, 1);
        QCOMPARE(p.currentBlock(), QByteArray("A|Sport|x|1\r\n"));
        a = p.nextAction();
        QCOMPARE(a.kind, Action::Kind::Pause);
        a = p.nextAction();
        QVERIFY(!a.blockStart && a.blockEnd);
        QCOMPARE(p.nextAction().pauseMs, 1000);
        a = p.nextAction();
        QCOMPARE(a.blockNumber, 2);
        QCOMPARE(p.currentBlock(), QByteArray("B|Sport|x|2\r\n"));
        QCOMPARE(p.blocksBegun(), 2);
    }

    void actionNotes() {
        Player p(parse("# c\nA|Sport|x|1\n"), PlayerOptions{});
        QCOMPARE(p.nextAction().note, QStringLiteral("line 2"));
    }

    // The built-in sport scenario at the default interval: seven blocks 2 s apart.
    void sportScenarioTimeline() {
        Player p(*builtinScenario(QStringLiteral("sport"), 2000), PlayerOptions{});
        const Run r = run(p);
        QCOMPARE(r.sends.size(), 7);
        for (int i = 0; i < r.sends.size(); ++i) {
            QVERIFY2(r.sends.at(i).startsWith(
                         QStringLiteral("t=%1 Länsmästerskap|Sport|Precision|1|").arg(i * 2000)),
                     qPrintable(r.sends.at(i).left(60)));
        }
        QCOMPARE(r.endMs, 12'000);
    }

    void demoTimelineInVirtualTime() {
        Player p(*builtinScenario(QStringLiteral("demo"), 2000), PlayerOptions{});
        const Run r = run(p);
        QVERIFY(r.ended);
        QCOMPARE(r.sends.size(), p.scenario().blockCount());
        QVERIFY(r.endMs > 60'000);
        // The 40-lane squad holds each update for five intervals.
        int firstLong = -1;
        for (int i = 0; i < r.sends.size() && firstLong < 0; ++i) {
            if (r.sends.at(i).contains(QStringLiteral("|Precision|3|1|"))) {
                firstLong = i;
            }
        }
        QVERIFY(firstLong > 0);
        const auto timeOf = [&](int i) {
            return r.sends.at(i).section(QLatin1Char(' '), 0, 0).mid(2).toLongLong();
        };
        QCOMPARE(timeOf(firstLong + 1) - timeOf(firstLong), 10'000);
    }

    void emptyScenarioEnds() {
        Player p(Scenario{}, PlayerOptions{});
        QCOMPARE(p.nextAction().kind, Action::Kind::End);
        PlayerOptions looping;
        looping.loop = true;
        Scenario pausesOnly;
        pausesOnly.steps << Step::pause(5);
        Player q(pausesOnly, looping);
        QCOMPARE(q.nextAction().kind, Action::Kind::Pause);
        QCOMPARE(q.nextAction().kind, Action::Kind::End); // no block to loop over
    }
};

QTEST_GUILESS_MAIN(PlayerTest)
#include "player_test.moc"
