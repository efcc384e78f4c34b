// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The status line below the list and the screen that stands in for a list not yet there: their
// texts for every state of the link, and the page they name.

#include "display/page_turning.h"
#include "display/status_line.h"
#include "platform/clock.h"

#include <QTest>

namespace {

using Link = StatusFacts::Link;

StatusFacts facts(Link link, std::optional<QTime> lastUpdate, int countdown = 0, int page = 1,
                  int pages = 1) {
    StatusFacts f;
    f.link = link;
    f.server = QStringLiteral("192.168.1.20");
    f.lastUpdate = lastUpdate;
    f.countdownSeconds = countdown;
    f.page = page;
    f.pages = pages;
    return f;
}

const QTime At1432{14, 32, 5};

} // namespace

Q_DECLARE_METATYPE(StatusFacts)

class StatusLineTest : public QObject {
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void waitingScreenNamesProgramAndServer_data();
    void waitingScreenNamesProgramAndServer();
    void pageFollowsThePageTurning_data();
    void pageFollowsThePageTurning();
    void followsARunThroughLossAndReconnection();
    void noticeStandsInForAWhile();
    void listAge_data();
    void listAge();
    void ageGrowsInVirtualTime();
    void oldListIsOldUntilTheServerSends();
};

void StatusLineTest::text_data() {
    QTest::addColumn<StatusFacts>("facts");
    QTest::addColumn<QString>("text");
    QTest::newRow("first connect, no list yet")
        << facts(Link::Connecting, std::nullopt) << QStringLiteral("Ansluter till 192.168.1.20 …");
    QTest::newRow("connected, no list yet")
        << facts(Link::Connected, std::nullopt) << QStringLiteral("Ansluten till 192.168.1.20");
    QTest::newRow("connected and current, one page")
        << facts(Link::Connected, At1432) << QStringLiteral("Senast uppdaterad 14:32:05");
    QTest::newRow("connected and current, paging")
        << facts(Link::Connected, At1432, 0, 2, 3)
        << QStringLiteral("Senast uppdaterad 14:32:05 · Sida 2 av 3");
    QTest::newRow("a time with leading zeros")
        << facts(Link::Connected, QTime(9, 5, 7)) << QStringLiteral("Senast uppdaterad 09:05:07");
    QTest::newRow("lost: the countdown before the time of the old list")
        << facts(Link::Lost, At1432, 20)
        << QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s · Senast uppdaterad 14:32:05");
    QTest::newRow("lost while paging: the pages still turn")
        << facts(Link::Lost, At1432, 7, 3, 3)
        << QStringLiteral(
               "Ingen kontakt med servern · Nytt försök om 7 s · Senast uppdaterad 14:32:05 · Sida 3 av 3");
    QTest::newRow("reconnecting")
        << facts(Link::Reconnecting, At1432, 0)
        << QStringLiteral("Ingen kontakt med servern · Ansluter igen … · Senast uppdaterad 14:32:05");
    QTest::newRow("first connect failed: counting down with no list ever")
        << facts(Link::Lost, std::nullopt, 12)
        << QStringLiteral("Ingen kontakt med servern · Nytt försök om 12 s");
    StatusFacts web = facts(Link::Connected, At1432, 0, 2, 3);
    web.webAddress = QStringLiteral("192.168.1.20:8080");
    QTest::newRow("web view on: where phones find the list, last")
        << web
        << QStringLiteral("Senast uppdaterad 14:32:05 · Sida 2 av 3 · Listan i mobilen: 192.168.1.20:8080");
    web.link = Link::Lost;
    web.countdownSeconds = 20;
    QTest::newRow("web view on while the connection is lost")
        << web
        << QStringLiteral(
               "Ingen kontakt med servern · Nytt försök om 20 s · Senast uppdaterad 14:32:05 · Sida 2 av "
               "3 · Listan i mobilen: 192.168.1.20:8080");
    QTest::newRow("no page without a list")
        << facts(Link::Connecting, std::nullopt, 0, 1, 3) << QStringLiteral("Ansluter till 192.168.1.20 …");
    StatusFacts aged = facts(Link::Connected, At1432, 0, 2, 3);
    aged.listAgeSeconds = 59;
    QTest::newRow("a list under a minute old tells no age")
        << aged << QStringLiteral("Senast uppdaterad 14:32:05 · Sida 2 av 3");
    aged.listAgeSeconds = 12 * 60 + 59;
    QTest::newRow("a list 12 min old while connected: a server that hangs")
        << aged << QStringLiteral("Senast uppdaterad 14:32:05 · för 12 min sedan · Sida 2 av 3");
    aged.link = Link::Lost;
    aged.countdownSeconds = 4;
    QTest::newRow("lost, with the age")
        << aged
        << QStringLiteral(
               "Ingen kontakt med servern · Nytt försök om 4 s · Senast uppdaterad 14:32:05 · för 12 "
               "min sedan · Sida 2 av 3");
    StatusFacts old = facts(Link::Connecting, At1432);
    old.listFromBeforeRestart = true;
    QTest::newRow("the list from before the restart, while connecting")
        << old
        << QStringLiteral(
               "Ansluter till 192.168.1.20 … · Lista från före omstarten · Senast uppdaterad 14:32:05");
    old.link = Link::Connected;
    old.listAgeSeconds = 3 * 3600 + 60;
    QTest::newRow("the list from before the restart, connected, hours old")
        << old
        << QStringLiteral("Lista från före omstarten · Senast uppdaterad 14:32:05 · för 3 h 1 min sedan");
}

void StatusLineTest::listAge_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("just now") << qint64(0) << QString();
    QTest::newRow("59 s") << qint64(59) << QString();
    QTest::newRow("a minute") << qint64(60) << QStringLiteral("för 1 min sedan");
    QTest::newRow("12 min 59 s") << qint64(779) << QStringLiteral("för 12 min sedan");
    QTest::newRow("59 min 59 s") << qint64(3599) << QStringLiteral("för 59 min sedan");
    QTest::newRow("an hour") << qint64(3600) << QStringLiteral("för 1 h sedan");
    QTest::newRow("2 h 5 min") << qint64(2 * 3600 + 5 * 60 + 30) << QStringLiteral("för 2 h 5 min sedan");
    QTest::newRow("a day and a half") << qint64(36 * 3600) << QStringLiteral("för 36 h sedan");
}

void StatusLineTest::listAge() {
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(listAgeText(seconds), text);
}

void StatusLineTest::text() {
    QFETCH(StatusFacts, facts);
    QFETCH(QString, text);
    QCOMPARE(statusLineText(facts), text);
}

void StatusLineTest::waitingScreenNamesProgramAndServer_data() {
    QTest::addColumn<StatusFacts>("facts");
    QTest::addColumn<QString>("detail");
    QTest::newRow("connecting") << facts(Link::Connecting, std::nullopt)
                                << QStringLiteral("Väntar på servern 192.168.1.20");
    QTest::newRow("counting down") << facts(Link::Lost, std::nullopt, 12)
                                   << QStringLiteral("Väntar på servern 192.168.1.20");
    QTest::newRow("connected, the list not sent yet")
        << facts(Link::Connected, std::nullopt)
        << QStringLiteral("Väntar på skjutlagslistan från 192.168.1.20");
    StatusFacts noServer = facts(Link::Connecting, std::nullopt);
    noServer.server.clear();
    QTest::newRow("no server given: what to do")
        << noServer << QStringLiteral("Ingen server angiven · Högerklicka för Inställningar");
}

void StatusLineTest::waitingScreenNamesProgramAndServer() {
    QFETCH(StatusFacts, facts);
    QFETCH(QString, detail);
    const WaitingScreen screen = waitingScreen(QStringLiteral("Kvalvy"), facts);
    QCOMPARE(screen.title, QStringLiteral("Kvalvy"));
    QCOMPARE(screen.detail, detail);
}

// The rows are those that the page timer brings into view, tick by tick (see the page turning's
// own test): the page named must count along with them and start again at the top.
void StatusLineTest::pageFollowsThePageTurning_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("scrollRows");
    QTest::addColumn<QList<int>>("expectedPages");
    QTest::addColumn<int>("pages");
    QTest::newRow("size 12, 21 rows: one page") << 12 << 21 << QList<int>{1} << QList<int>{1} << 1;
    QTest::newRow("before the first tick") << 12 << 50 << QList<int>{0} << QList<int>{1} << 3;
    QTest::newRow("size 12, 22 rows") << 12 << 22 << QList<int>{1, 22, 1} << QList<int>{1, 2, 1} << 2;
    QTest::newRow("size 12, 40 rows") << 12 << 40 << QList<int>{1, 40, 1} << QList<int>{1, 2, 1} << 2;
    QTest::newRow("size 12, 41 rows") << 12 << 41 << QList<int>{1, 40, 41, 1} << QList<int>{1, 2, 3, 1} << 3;
    QTest::newRow("size 12, 50 rows") << 12 << 50 << QList<int>{1, 40, 50, 1} << QList<int>{1, 2, 3, 1} << 3;
    QTest::newRow("size 10, 25 rows: one page") << 10 << 25 << QList<int>{1} << QList<int>{1} << 1;
    QTest::newRow("size 10, 26 rows") << 10 << 26 << QList<int>{1, 26, 1} << QList<int>{1, 2, 1} << 2;
    QTest::newRow("size 10, 71 rows") << 10 << 71 << QList<int>{1, 48, 71, 1} << QList<int>{1, 2, 3, 1} << 3;
    QTest::newRow("size 10, 72 rows") << 10 << 72 << QList<int>{1, 48, 71, 72} << QList<int>{1, 2, 3, 4} << 4;
}

void StatusLineTest::pageFollowsThePageTurning() {
    QFETCH(int, size);
    QFETCH(int, rows);
    QFETCH(QList<int>, scrollRows);
    QFETCH(QList<int>, expectedPages);
    QFETCH(int, pages);
    QList<int> named;
    for (const int scrollRow : scrollRows) {
        const PagePosition position = pagePosition(scrollRow, rows, size);
        QCOMPARE(position.pages, pages);
        named << position.page;
    }
    QCOMPARE(named, expectedPages);
}

namespace {

// A status line on virtual time, whose wall clock starts at 14:00:00.
struct Line {
    VirtualClock clock;
    StatusLine line{clock, [this] {
                        return QTime(14, 0).addMSecs(int(clock.now()));
                    }};
    int changes = 0;
    Line() {
        QObject::connect(&line, &StatusLine::changed, &line, [this] { ++changes; });
    }
};

} // namespace

void StatusLineTest::followsARunThroughLossAndReconnection() {
    Line l;
    QVERIFY(l.line.waitingForList());
    // Each step: what happens, after how many milliseconds, and the whole line it leaves.
    struct Step {
        qint64 afterMs;
        std::function<void(StatusLine&)> event;
        QString text;
        bool warning;
    };
    const QString lost = QStringLiteral("Ingen kontakt med servern · ");
    const QString old = QStringLiteral(" · Senast uppdaterad 14:00:02 · Sida 2 av 3");
    const QList<Step> run{
        {0, [](StatusLine& s) { s.connecting(QStringLiteral("127.0.0.1")); }, "Ansluter till 127.0.0.1 …",
         false},
        {1200, [](StatusLine& s) { s.connected(); }, "Ansluten till 127.0.0.1", false},
        {1000, [](StatusLine& s) { s.listShown(1, 3); }, "Senast uppdaterad 14:00:02 · Sida 1 av 3", false},
        // A page turn is no update: the time stays that of the list.
        {30000, [](StatusLine& s) { s.pageShown(2, 3); }, "Senast uppdaterad 14:00:02 · Sida 2 av 3", false},
        {5000, [](StatusLine& s) { s.lost(20); }, lost + "Nytt försök om 20 s" + old, true},
        {1000, [](StatusLine& s) { s.countdown(19); }, lost + "Nytt försök om 19 s" + old, true},
        {19000, [](StatusLine& s) { s.reconnecting(); }, lost + "Ansluter igen …" + old, true},
        // Connected again, the list on screen is still the old one until the next block.
        {0, [](StatusLine& s) { s.connected(); }, "Senast uppdaterad 14:00:02 · Sida 2 av 3", false},
        {1500, [](StatusLine& s) { s.listShown(1, 2); }, "Senast uppdaterad 14:00:58 · Sida 1 av 2", false},
    };
    for (const Step& step : run) {
        l.clock.advance(step.afterMs);
        step.event(l.line);
        QCOMPARE(l.line.text(), step.text);
        QCOMPARE(l.line.warning(), step.warning);
    }
    QVERIFY(!l.line.waitingForList());
    QCOMPARE(l.changes, int(run.size()));
}

void StatusLineTest::noticeStandsInForAWhile() {
    Line l;
    l.line.connecting(QStringLiteral("hallen"));
    l.line.connected();
    l.line.listShown(1, 1);
    l.line.notice(QStringLiteral("frmÅskådarbild, Hämta_Tävlings_Inst\r\n13, Type mismatch"));
    QCOMPARE(l.line.text(), QStringLiteral("frmÅskådarbild, Hämta_Tävlings_Inst 13, Type mismatch"));
    QVERIFY(l.line.warning());
    // The line goes on following the link underneath.
    l.line.lost(20);
    l.clock.advance(StatusLine::NoticeMs - 1);
    QCOMPARE(l.line.text(), QStringLiteral("frmÅskådarbild, Hämta_Tävlings_Inst 13, Type mismatch"));
    // A second notice stands for the whole time again.
    l.line.notice(QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!"));
    l.clock.advance(StatusLine::NoticeMs - 1);
    QCOMPARE(l.line.text(), QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!"));
    const int before = l.changes;
    l.clock.advance(1);
    QCOMPARE(l.changes, before + 1);
    QCOMPARE(l.line.text(),
             QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s · Senast uppdaterad 14:00:00"));
    QVERIFY(!l.clock.hasArmedTimers());
}

// The age follows the clock as time passes, and the line tells a change only when its text changes.
void StatusLineTest::ageGrowsInVirtualTime() {
    Line l;
    l.line.connecting(QStringLiteral("hallen"));
    l.line.connected();
    l.line.listShown(1, 1);
    const int shown = l.changes;
    for (int second = 0; second < 59; ++second) {
        l.clock.advance(1000);
        l.line.timePassed();
    }
    QCOMPARE(l.changes, shown);
    QCOMPARE(l.line.text(), QStringLiteral("Senast uppdaterad 14:00:00"));
    l.clock.advance(1000);
    l.line.timePassed();
    QCOMPARE(l.changes, shown + 1);
    QCOMPARE(l.line.text(), QStringLiteral("Senast uppdaterad 14:00:00 · för 1 min sedan"));
    l.clock.advance(11 * 60 * 1000);
    l.line.timePassed();
    QCOMPARE(l.line.text(), QStringLiteral("Senast uppdaterad 14:00:00 · för 12 min sedan"));
    QVERIFY(!l.line.warning());
    // A new list is young again.
    l.line.listShown(1, 1);
    QCOMPARE(l.line.text(), QStringLiteral("Senast uppdaterad 14:12:00"));
}

void StatusLineTest::oldListIsOldUntilTheServerSends() {
    Line l;
    l.line.oldListShown(QTime(13, 55, 10), 290, 1, 2);
    QVERIFY(!l.line.waitingForList());
    QVERIFY(l.line.warning());
    QCOMPARE(l.line.text(), QStringLiteral("Ansluter till  … · Lista från före omstarten · Senast uppdaterad "
                                           "13:55:10 · för 4 min sedan · Sida 1 av 2"));
    l.line.connecting(QStringLiteral("hallen"));
    l.line.connected();
    l.clock.advance(10000);
    l.line.timePassed();
    // Connected is not live: the old list stays marked until a block replaces it.
    QCOMPARE(l.line.text(),
             QStringLiteral("Lista från före omstarten · Senast uppdaterad 13:55:10 · för 5 min "
                            "sedan · Sida 1 av 2"));
    QVERIFY(l.line.warning());
    l.line.listShown(1, 1);
    QCOMPARE(l.line.text(), QStringLiteral("Senast uppdaterad 14:00:10"));
    QVERIFY(!l.line.warning());
}

QTEST_APPLESS_MAIN(StatusLineTest)
#include "test_status_line.moc"
