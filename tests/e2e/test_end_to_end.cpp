// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The program as main builds it (real timers, the real socket, its windows) against kvalvy-feed
// running as a program of its own, driven as an operator drives it. These tests take real
// seconds: the splash, the feed's wait before its first block and the display's refresh, and
// once the reconnection countdown.

#include "app/application.h"
#include "app/main_window.h"
#include "app/program.h"
#include "fake_platform.h"
#include "feed_process.h"
#include "operator.h"

#include <QColor>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// The reconnection: a 20 s countdown, then the connect and the feed's join delay.
constexpr int ReconnectWaitMs = 30000;

const QString Normal = QStringLiteral("Kvalnet Klient");
const QString Connecting = QStringLiteral("Kvalnet Klient  Ansluter...  Väntar på svar från servern!!");
QString countdown(int seconds) {
    return QStringLiteral("Kvalnet Klient  Ingen kontakt med servern!!  Försöker koppla upp igen om %1 s")
        .arg(seconds);
}

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// Grid columns from 0: lane, name, club, class, series 1 to 6, the 40- and the 60-shot total.
enum SportColumn { Bana = 0, Namn, Förening, Klass, Serie1, Serie2, Summa40 = 10, Summa60 };

// An air pistol squad with tenths, red from 52 per five shots: a series from 104 on, a 60-shot
// total from 624 on. Swedish letters in names and clubs, and an empty lane.
const char* const VårpokalenFyra =
    "Vårpokalen|Sport|Luftpistol|4|1|1|52\n"
    "1|Åsa Lindqvist|Sköldinge SKF|C1|Sport|60|104,5|103,9|0|0|0|0|0|0|208,4|208,4\n"
    "2|Björn Öberg|Västerås PK|Vet Y|Sport|40|99,8|104|0|0|0|0|0|0|203,8|203,8\n"
    "3||||Sport|60|0|0|0|0|0|0|0|0|0|0\n"
    "4|Märta Ångström|Katrineholms SKF|D|Sport|60|101,2|0|0|0|0|0|0|0|101,2|101,2\n"
    "5|Göran Söderberg|Flens PK|C2|Sport|60|97|0|0|0|0|0|0|0|97|97\n"
    "6|Ärla Ödman|Örebro PK|Jun|Sport|40|100|0|0|0|0|0|0|0|100|100\n";

// The next squad of the same competition, a new list.
const char* const VårpokalenFem = "Vårpokalen|Sport|Luftpistol|5|1|1|52\n"
                                  "1|Göte Nyström|Strängnäs SKF|C3|Sport|60|0|0|0|0|0|0|0|0|0|0\n"
                                  "2|Åke Bäckström|Gnesta SKF|Vet Ä|Sport|60|0|0|0|0|0|0|0|0|0|0\n";

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void confirmedSettingsShowTheFeedsList_data();
    void confirmedSettingsShowTheFeedsList();
    void lostConnectionCountsDownAndReconnects();
    void malformedHeaderGivesItsBoxAndTheProgramGoesOn_data();
    void malformedHeaderGivesItsBoxAndTheProgramGoesOn();

private:
    // The settings of each test go to a folder of its own.
    std::optional<QTemporaryDir> m_configuration;
};

void TestEndToEnd::initTestCase() {
    // The title that main gives the program names its data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Kvalvy"));
}

void TestEndToEnd::init() {
    m_configuration.emplace();
    QVERIFY(m_configuration->isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration->path().toLocal8Bit());
}

void TestEndToEnd::cleanup() {
    m_configuration.reset();
}

void TestEndToEnd::confirmedSettingsShowTheFeedsList_data() {
    QTest::addColumn<QStringList>("wire");
    QTest::newRow("each block in one piece, UTF-8") << QStringList{};
    QTest::newRow("each block in three pieces, Windows-1252")
        << QStringList{QStringLiteral("--split"), QStringLiteral("3"), QStringLiteral("--encoding"),
                       QStringLiteral("cp1252")};
    // Pieces of a block can end anywhere, also right after a line's CR LF: nine even pieces of
    // this block in Windows-1252 put one end right after lane 2's line.
    QTest::newRow("in nine pieces, one ending with a line, Windows-1252")
        << QStringList{QStringLiteral("--split"), QStringLiteral("9"), QStringLiteral("--encoding"),
                       QStringLiteral("cp1252")};
    QTest::newRow("byte by byte, UTF-8")
        << QStringList{QStringLiteral("--bytewise"), QStringLiteral("--split-pause"), QStringLiteral("1")};
}

void TestEndToEnd::confirmedSettingsShowTheFeedsList() {
    QFETCH(const QStringList, wire);
    const ScenarioFile scenario(VårpokalenFyra);
    QVERIFY(scenario.written());
    FeedProcess feed(scenario.options() + wire);
    Operator person;
    CONNECT_TO_FEED(feed, person);
    QTRY_COMPARE_WITH_TIMEOUT(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 4 - Luftpistol"),
                              ScreenWaitMs);
    QVERIFY(person.display()->isVisible());
    QVERIFY(person.display()->isMaximized());
    // Every lane whole, in order, with its letters as the server wrote them.
    QTRY_COMPARE_WITH_TIMEOUT(person.rows(), 6, ScreenWaitMs);
    const QStringList lanes[] = {
        {"1", "Åsa Lindqvist", "Sköldinge SKF", "C1"},
        {"2", "Björn Öberg", "Västerås PK", "Vet Y"},
        {"3", "", "", ""},
        {"4", "Märta Ångström", "Katrineholms SKF", "D"},
        {"5", "Göran Söderberg", "Flens PK", "C2"},
        {"6", "Ärla Ödman", "Örebro PK", "Jun"},
    };
    for (int row = 0; row < 6; ++row) {
        const QStringList shown{person.text(row, Bana), person.text(row, Namn), person.text(row, Förening),
                                person.text(row, Klass)};
        QCOMPARE(shown, lanes[row]);
    }
    // Results in the regional form, the top ones red.
    QCOMPARE(person.text(0, Serie1), QStringLiteral("104,5"));
    QCOMPARE(person.colour(0, Serie1), Red);
    QCOMPARE(person.text(0, Serie2), QStringLiteral("103,9"));
    QCOMPARE(person.colour(0, Serie2), Black);
    QCOMPARE(person.text(1, Serie2), QStringLiteral("104"));
    QCOMPARE(person.colour(1, Serie2), Red);
    QCOMPARE(person.text(0, Summa60), QStringLiteral("208,4"));
    QCOMPARE(person.text(1, Summa40), QStringLiteral("203,8"));
    QCOMPARE(person.text(2, Serie1), QString());
    // Nothing was in the way: no box, and the program runs on.
    QCOMPARE(person.dialogs.shown, QList<ShownMessage>{});
    QVERIFY(!person.end.hasEnded());
    QCOMPARE(person.main().mainCaption(), Normal);
}

void TestEndToEnd::lostConnectionCountsDownAndReconnects() {
    // The feed closes each connection after one block and meanwhile moves on to the next squad:
    // the reconnected program gets the squad that is shooting by then.
    const ScenarioFile scenario(QByteArray(VårpokalenFyra) + "---\npause 4\n" + VårpokalenFem);
    QVERIFY(scenario.written());
    FeedProcess feed(scenario.options() + QStringList{QStringLiteral("--close-after"), QStringLiteral("1")});
    Operator person;
    CONNECT_TO_FEED(feed, person);

    QTRY_COMPARE_WITH_TIMEOUT(person.text(0, Namn), QStringLiteral("Åsa Lindqvist"), ScreenWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(person.main().mainCaption().startsWith(countdown(0).chopped(3)), ScreenWaitMs);
    // Counting down, the list of the lost connection stays on screen.
    QTRY_COMPARE_WITH_TIMEOUT(person.main().mainCaption(), countdown(15), ScreenWaitMs);
    QVERIFY(person.display()->isVisible());
    QCOMPARE(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 4 - Luftpistol"));
    QCOMPARE(person.text(0, Namn), QStringLiteral("Åsa Lindqvist"));
    QCOMPARE(person.rows(), 6);

    // Connected again, the feed's current squad shows.
    QTRY_COMPARE_WITH_TIMEOUT(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 5 - Luftpistol"),
                              ReconnectWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(person.rows(), 2, ScreenWaitMs);
    QCOMPARE(person.text(1, Namn), QStringLiteral("Åke Bäckström"));
    QVERIFY(person.display()->isVisible());
    QVERIFY(person.display()->isMaximized());
    // The caption counted from 20 to 0, connected, and was normal again.
    QStringList expected{Normal};
    for (int seconds = 20; seconds >= 0; --seconds) {
        expected.append(countdown(seconds));
    }
    expected << Connecting << Normal;
    QCOMPARE(person.mainCaptions.mid(0, expected.size()), expected);
    QCOMPARE(person.dialogs.shown, QList<ShownMessage>{});
    QVERIFY(!person.end.hasEnded());
}

void TestEndToEnd::malformedHeaderGivesItsBoxAndTheProgramGoesOn_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("box");
    QTest::newRow("a letter where the squad number belongs")
        << QByteArray("Vårpokalen|Sport|Luftpistol|A|1|1|52")
        << QStringLiteral("frmÅskådarbild.Hämta_Tävlings_Inst: 13");
    QTest::newRow("a header without a squad number")
        << QByteArray("Vårpokalen|Sport|Luftpistol")
        << QStringLiteral("frmÅskådarbild.Hämta_Tävlings_Inst: 9");
}

void TestEndToEnd::malformedHeaderGivesItsBoxAndTheProgramGoesOn() {
    QFETCH(const QByteArray, header);
    QFETCH(const QString, box);
    const QByteArray spoilt =
        header + "\n1|Åsa Lindqvist|Sköldinge SKF|C1|Sport|60|104,5|0|0|0|0|0|0|0|104,5|104,5\n";
    const ScenarioFile scenario(QByteArray(VårpokalenFyra) + "---\npause 1.5\n" + spoilt +
                                "---\npause 1.5\n" + VårpokalenFem);
    QVERIFY(scenario.written());
    FeedProcess feed(scenario.options());
    Operator person;
    CONNECT_TO_FEED(feed, person);
    QTRY_COMPARE_WITH_TIMEOUT(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 4 - Luftpistol"),
                              ScreenWaitMs);

    // The spoilt header: its box, and the caption of the list before it kept.
    QTRY_COMPARE_WITH_TIMEOUT(person.dialogs.shown.size(), 1, ScreenWaitMs);
    const ShownMessage shown = person.dialogs.shown.first();
    QVERIFY2(shown.text.startsWith(box + QLatin1Char(' ')), qPrintable(shown.text));
    QCOMPARE(shown.title, QStringLiteral("Fel"));
    QCOMPARE(shown.icon, MsgIcon::Critical);
    QCOMPARE(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 4 - Luftpistol"));

    // The next block shows as any other.
    QTRY_COMPARE_WITH_TIMEOUT(person.displayCaption(), QStringLiteral("Vårpokalen - Skjutlag 5 - Luftpistol"),
                              ScreenWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(person.rows(), 2, ScreenWaitMs);
    QCOMPARE(person.text(0, Namn), QStringLiteral("Göte Nyström"));
    QCOMPARE(person.dialogs.shown.size(), 1);
    QVERIFY(!person.end.hasEnded());
}

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
