// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The spectators' page in a real browser (headless Chromium, driven by a Node script) against
// the whole program fed by kvalvy-feed: the page's table is the display's list, after a new list
// and after an update in place. Skips where Chromium or Node is not installed. With
// KVALVY_SCREENSHOT_DIR set it leaves the page's pictures there, at a phone's and a tablet's size.

#include "browser_page.h"
#include "feed_process.h"
#include "operator.h"

#include "web/entity_tag.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString Hostile = QStringLiteral("<img src=x onerror=alert(1)>");
const QColor Red(255, 0, 0);
constexpr int PageWaitMs = 10000;

// A new list with a name that looks like markup, then the same list with new results, in place.
const QByteArray Scenario =
    "Vårpokalen|Sport|Luftpistol|4|1|1|52\n"
    "1|Åsa Lindqvist|Sköldinge SKF|C1|Sport|60|104,5|103,9|0|0|0|0|0|0|208,4|208,4\n"
    "2|<img src=x onerror=alert(1)>|Västerås PK|Vet Y|Sport|40|99,8|104|0|0|0|0|0|0|203,8|203,8\n"
    "3||||Sport|60|0|0|0|0|0|0|0|0|0|0\n"
    "---\n"
    "pause 4\n"
    "Vårpokalen|Sport|Luftpistol|4|0|1|52\n"
    "1|Åsa Lindqvist|Sköldinge SKF|C1|Sport|60|104,5|103,9|105|0|0|0|0|0|313,4|313,4\n"
    "2|<img src=x onerror=alert(1)>|Västerås PK|Vet Y|Sport|40|99,8|104|101|0|0|0|0|0|304,8|304,8\n"
    "3|Märta Ångström|Katrineholms SKF|D|Sport|60|101,2|0|0|0|0|0|0|0|101,2|101,2\n"
    "---\n";

// The display's grid as rows of "text" or "text!" for red, cells joined by "|".
QString gridRows(Operator& person) {
    QStringList lines;
    QTableView* view = person.grid();
    for (int row = 0; view != nullptr && row < view->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            cells.append(person.text(row, column) +
                         (person.colour(row, column) == Red ? QStringLiteral("!") : QString()));
        }
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList gridTitles(Operator& person) {
    QStringList titles;
    QTableView* view = person.grid();
    for (int column = 0; view != nullptr && column < view->model()->columnCount(); ++column) {
        titles.append(view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    return titles;
}

QStringList pageTitles(const QJsonObject& table) {
    QStringList titles;
    for (const QJsonValue& th : table.value(QStringLiteral("titles")).toArray()) {
        titles.append(th.toObject().value(QStringLiteral("text")).toString());
    }
    return titles;
}

} // namespace

class BrowserViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pageShowsTheDisplaysListAfterARebuildAndAnUpdateInPlace();

private:
    std::optional<QTemporaryDir> m_configuration;
};

void BrowserViewTest::initTestCase() {
    const QString missing = BrowserPage::missingTool();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    QCoreApplication::setApplicationName(QStringLiteral("Kvalvy"));
    m_configuration.emplace();
    qputenv("XDG_CONFIG_HOME", m_configuration->path().toLocal8Bit());
}

void BrowserViewTest::pageShowsTheDisplaysListAfterARebuildAndAnUpdateInPlace() {
    const ScenarioFile scenario(Scenario);
    QVERIFY(scenario.written());
    FeedProcess feed(scenario.options() +
                     QStringList{QStringLiteral("--join-delay"), QStringLiteral("1500")});
    Operator person;
    Program& program = person.application.program();
    program.useWebOptions(0, QHostAddress(QHostAddress::LocalHost));
    QVERIFY(program.webView().running());
    const QString url = program.webView().address().toString();
    CONNECT_TO_FEED(feed, person);

    BrowserPage page(QStringLiteral(KVALVY_BROWSER_SCRIPT));
    const QString shots = qEnvironmentVariable("KVALVY_SCREENSHOT_DIR");
    QVERIFY(page.command(QStringLiteral("size 390 844")).value("ok").toBool());
    QVERIFY(page.command("open " + url).value("ok").toBool());

    // The new list, as the display rebuilt it.
    QTRY_VERIFY_WITH_TIMEOUT(person.text(1, 1) == Hostile, ScreenWaitMs);
    const auto shownOnPage = [&] {
        const QString tag = QString::fromLatin1(program.webView().tag());
        return page.command(QStringLiteral("wait-version %1 %2").arg(tag).arg(PageWaitMs))
            .value("ok")
            .toBool();
    };
    QVERIFY(shownOnPage());
    QJsonObject table = page.command(QStringLiteral("table"));
    QCOMPARE(BrowserPage::rowsOf(table), gridRows(person));
    QCOMPARE(pageTitles(table), gridTitles(person));
    QCOMPARE(table.value("caption").toString(), person.displayCaption());
    QCOMPARE(table.value("images").toInt(), 0);
    QCOMPARE(table.value("dialogs").toArray(), QJsonArray());
    if (!shots.isEmpty()) {
        QVERIFY(page.command("shot " + shots + "/web-phone.png").value("ok").toBool());
    }

    // The same list with new results, as the display updated it in place.
    QTRY_VERIFY_WITH_TIMEOUT(person.text(2, 1) == QStringLiteral("Märta Ångström"), ScreenWaitMs);
    QVERIFY(shownOnPage());
    table = page.command(QStringLiteral("table"));
    QCOMPARE(BrowserPage::rowsOf(table), gridRows(person));
    QVERIFY(BrowserPage::rowsOf(table).contains(QStringLiteral("|105!|")));
    QCOMPARE(table.value("dialogs").toArray(), QJsonArray());
    QCOMPARE(table.value("alarm").toBool(), false);
    if (!shots.isEmpty()) {
        QVERIFY(page.command(QStringLiteral("size 1024 768")).value("ok").toBool());
        QVERIFY(page.command("shot " + shots + "/web-tablet.png").value("ok").toBool());
    }
}

QTEST_MAIN(BrowserViewTest)
#include "test_browser_view.moc"
