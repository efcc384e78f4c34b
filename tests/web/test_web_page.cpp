// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The spectators' page in a real browser (headless Chromium), against the web view on a free port
// of 127.0.0.1. Skips where Chromium or Node is not installed.

#include "browser_page.h"

#include "platform/clock.h"
#include "web/entity_tag.h"
#include "web/list_snapshot.h"
#include "web/web_server.h"

#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <memory>

using namespace web;

namespace {

constexpr int ListWaitMs = 10000;
const QString Hostile = QStringLiteral("<img src=x onerror=alert(1)>");

QDateTime hallTime(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 20), QTime(hour, minute), QTimeZone(3600));
}

// The kind of a column of these fixtures, as the display's layout gives it: lane, name, club and
// class by title, series numbered from 1 to 10, totals by their count of shots.
model::ColumnKind kindOf(const QString& title) {
    using model::ColumnKind;
    const QHash<QString, ColumnKind> named{{QStringLiteral("Bana"), ColumnKind::Lane},
                                           {QStringLiteral("Namn"), ColumnKind::Name},
                                           {QStringLiteral("Förening"), ColumnKind::Club},
                                           {QStringLiteral("Klass"), ColumnKind::Class}};
    return named.value(title, title.toInt() <= 10 ? ColumnKind::Series : ColumnKind::Total);
}

ListSnapshot listOf(const QString& type, const QStringList& titles, const QList<QStringList>& lanes) {
    ListSnapshot snapshot;
    snapshot.list.caption = QStringLiteral("Vårpokalen – %1").arg(type);
    snapshot.list.type = type == QStringLiteral("Nat") ? model::ListType::Nat : model::ListType::Sport;
    for (const QString& title : titles) {
        snapshot.list.columns.append({title, kindOf(title)});
    }
    for (const QStringList& lane : lanes) {
        model::Row row;
        for (const QString& text : lane) {
            // A trailing "!" marks a top result in these fixtures.
            row.append({QString(text).remove(QLatin1Char('!')), text.endsWith(QLatin1Char('!'))});
        }
        snapshot.list.rows.append(row);
    }
    snapshot.updated = hallTime(14, 31);
    snapshot.contact = ServerContact::Connected;
    snapshot.contactSince = hallTime(14, 0);
    return snapshot;
}

ListSnapshot sportList() {
    return listOf(QStringLiteral("Sport"), {"Bana", "Namn", "Förening", "Klass", "1", "2", "40", "60"},
                  {{"1", "Åsa Lindqvist", "Sköldinge SKF", "C1", "104,5!", "103,9", "208,4", "208,4"},
                   {"2", Hostile, "Västerås & Co \"PK\"", "Vet Y", "99,8", "104!", "203,8", "203,8"},
                   {"3", "", "", "", "", "", "", ""}});
}

// The cells as the snapshot has them, in the form of BrowserPage::rowsOf.

QString snapshotRows(const ListSnapshot& snapshot) {
    QStringList lines;
    for (const model::Row& row : snapshot.list.rows) {
        QStringList cells;
        for (const model::Cell& cell : row) {
            cells.append(cell.text + (cell.red ? QStringLiteral("!") : QString()));
        }
        lines.append(cells.join(QLatin1Char('|')));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList shownTitles(const QJsonObject& table) {
    QStringList titles;
    for (const QJsonValue& th : table.value(QStringLiteral("titles")).toArray()) {
        if (th.toObject().value(QStringLiteral("shown")).toBool()) {
            titles.append(th.toObject().value(QStringLiteral("text")).toString());
        }
    }
    return titles;
}

struct ServedPage {
    ServedPage()
        : server(std::make_unique<WebServer>(clock))
        , page(QStringLiteral(KVALVY_BROWSER_SCRIPT)) {
        QVERIFY(server->start(QHostAddress::LocalHost, 0));
        port = server->port();
    }
    // Publishes the list and waits until the page shows it.
    QJsonObject show(const ListSnapshot& list) {
        server->publish(list);
        const QJsonObject waited = page.command(QStringLiteral("wait-version %1 %2")
                                                    .arg(QString::fromLatin1(entityTag(toJson(list))))
                                                    .arg(ListWaitMs));
        if (!waited.value(QStringLiteral("ok")).toBool()) {
            qWarning() << "the page did not show the list:" << waited;
        }
        return page.command(QStringLiteral("table"));
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port); }
    // Another server on the same port, with other limits.
    bool restart(const ConnectionLimits& limits, const ListSnapshot& list) {
        server.reset();
        server = std::make_unique<WebServer>(clock, limits);
        server->publish(list);
        return server->start(QHostAddress::LocalHost, port);
    }

    RealClock clock;
    std::unique_ptr<WebServer> server;
    quint16 port = 0;
    BrowserPage page;
};

} // namespace

class WebPageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void pageShowsTheListAsTextAndFollowsIt();
    void pageSaysPlainlyWhenTheServerIsLost();
    void pageSaysPlainlyWhenTheDisplayIsOutOfReach();
    void fullHouseIsNoLossOfContact();
    void narrowScreenKeepsNameClubAndTotals_data();
    void narrowScreenKeepsNameClubAndTotals();
};

void WebPageTest::init() {
    const QString missing = BrowserPage::missingTool();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
}

void WebPageTest::pageShowsTheListAsTextAndFollowsIt() {
    ServedPage served;
    QVERIFY(served.page.command("open " + served.url()).value("ok").toBool());

    const ListSnapshot first = sportList();
    QJsonObject table = served.show(first);
    QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(first));
    QCOMPARE(table.value("caption").toString(), first.list.caption);
    QCOMPARE(table.value("title").toString(), first.list.caption + QStringLiteral(" – Kvalvy"));
    QCOMPARE(table.value("status").toString(), QStringLiteral("Senast uppdaterad 14:31:00"));
    QCOMPARE(table.value("alarm").toBool(), false);
    // The name that looks like markup stays text: no picture, no script run.
    QCOMPARE(table.value("images").toInt(), 0);
    QCOMPARE(table.value("dialogs").toArray(), QJsonArray());

    // The same list with a new result, as the display updates it in place.
    ListSnapshot updated = first;
    updated.list.rows[2] = {{"3"},  {"Märta Ångström"}, {"Flens PK"}, {"D"}, {"104", true}, {""}, {"104"},
                            {"104"}};
    updated.list.rows[0][5] = {QStringLiteral("104,1"), true};
    table = served.show(updated);
    QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(updated));

    // A new list of another type and fewer lanes, as the display rebuilds it.
    const ListSnapshot nat = listOf(QStringLiteral("Nat"), {"Bana", "Namn", "Förening", "Klass", "1", "40"},
                                    {{"1", "Göte Nyström", "Strängnäs SKF", "C3", "50!", "50"}});
    table = served.show(nat);
    QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(nat));
    QCOMPARE(shownTitles(table), (QStringList{"Bana", "Namn", "Förening", "Klass", "1", "40"}));
    QCOMPARE(table.value("dialogs").toArray(), QJsonArray());
}

void WebPageTest::pageSaysPlainlyWhenTheServerIsLost() {
    ServedPage served;
    QVERIFY(served.page.command("open " + served.url()).value("ok").toBool());
    ListSnapshot lost = sportList();
    lost.contact = ServerContact::Lost;
    lost.contactSince = hallTime(14, 32);
    QJsonObject table = served.show(lost);
    QCOMPARE(table.value("status").toString(), QStringLiteral("Ingen kontakt med servern sedan 14:32"));
    QCOMPARE(table.value("alarm").toBool(), true);
    // The last list stays on the page.
    QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(lost));

    ListSnapshot back = sportList();
    back.contactSince = hallTime(14, 33);
    table = served.show(back);
    QCOMPARE(table.value("status").toString(), QStringLiteral("Senast uppdaterad 14:31:00"));
    QCOMPARE(table.value("alarm").toBool(), false);

    // Connected with no lanes on the screen (a block not read yet): no time of an update.
    ListSnapshot empty = back;
    empty.list.rows.clear();
    table = served.show(empty);
    QCOMPARE(table.value("status").toString(), QStringLiteral("Väntar på skjutlagslistan från servern"));
    QCOMPARE(table.value("alarm").toBool(), false);
}

void WebPageTest::pageSaysPlainlyWhenTheDisplayIsOutOfReach() {
    ServedPage served;
    QVERIFY(served.page.command("open " + served.url()).value("ok").toBool());
    served.show(sportList());
    served.server.reset();

    // The page's own seconds pass in the browser's virtual time. Polls a second apart may fail
    // now and then; only three seconds without an answer count.
    QVERIFY(served.page.command(QStringLiteral("advance 2000")).value("ok").toBool());
    QJsonObject table = served.page.command(QStringLiteral("table"));
    QCOMPARE(table.value("status").toString(), QStringLiteral("Senast uppdaterad 14:31:00"));
    QVERIFY(served.page.command(QStringLiteral("advance 2000")).value("ok").toBool());
    table = served.page.command(QStringLiteral("table"));
    const QString status = table.value("status").toString();
    QVERIFY2(QRegularExpression(QStringLiteral("^Ingen kontakt med resultatskärmen sedan \\d\\d:\\d\\d$"))
                 .match(status)
                 .hasMatch(),
             qPrintable(status));
    QCOMPARE(table.value("alarm").toBool(), true);
    QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(sportList()));
}

void WebPageTest::fullHouseIsNoLossOfContact() {
    ServedPage served;
    QVERIFY(served.page.command("open " + served.url()).value("ok").toBool());
    served.show(sportList());

    // Every place taken: the display answers, only with a 503. However long that lasts, the page
    // says so and keeps trying; it never blames the display.
    ConnectionLimits full;
    full.maxOpen = 0;
    QVERIFY(served.restart(full, sportList()));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(served.page.command(QStringLiteral("advance 2000")).value("ok").toBool());
        const QJsonObject table = served.page.command(QStringLiteral("table"));
        if (i > 0) {
            QCOMPARE(table.value("status").toString(),
                     QStringLiteral("Många besökare just nu – försöker igen"));
            QCOMPARE(table.value("alarm").toBool(), false);
            QCOMPARE(BrowserPage::rowsOf(table), snapshotRows(sportList()));
        }
    }
    QVERIFY(served.server->connectionCounts().refused >= 2);

    // Room again: the page comes back by itself within its longest wait.
    QVERIFY(served.restart({}, sportList()));
    QString status;
    for (int waited = 0; waited < 13000 && status != QStringLiteral("Senast uppdaterad 14:31:00");
         waited += 500) {
        QVERIFY(served.page.command(QStringLiteral("advance 500")).value("ok").toBool());
        QTest::qWait(20);
        status = served.page.command(QStringLiteral("table")).value("status").toString();
        QVERIFY2(!status.startsWith(QStringLiteral("Ingen kontakt")), qPrintable(status));
    }
    QCOMPARE(status, QStringLiteral("Senast uppdaterad 14:31:00"));
}

void WebPageTest::narrowScreenKeepsNameClubAndTotals_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("360 px phone") << 360 << 640 << QStringList{"Bana", "Namn", "Förening", "40", "60"};
    QTest::newRow("390 px phone") << 390 << 844 << QStringList{"Bana", "Namn", "Förening", "40", "60"};
    QTest::newRow("phone on its side")
        << 640 << 360 << QStringList{"Bana", "Namn", "Förening", "Klass", "40", "60"};
    QTest::newRow("tablet") << 1024 << 768
                            << QStringList{"Bana", "Namn", "Förening", "Klass", "1", "2", "40", "60"};
}

void WebPageTest::narrowScreenKeepsNameClubAndTotals() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QStringList, titles);
    ServedPage served;
    QVERIFY(served.page.command(QStringLiteral("size %1 %2").arg(width).arg(height)).value("ok").toBool());
    QVERIFY(served.page.command("open " + served.url()).value("ok").toBool());
    ListSnapshot snapshot = sportList();
    snapshot.list.rows[0][1].text = QStringLiteral("Göran Söderberg-Wallenius af Ekenstierna");
    snapshot.list.rows[0][2].text = QStringLiteral("Föreningen Flens Pistolskytteklubb");
    const QJsonObject table = served.show(snapshot);
    QCOMPARE(shownTitles(table), titles);
    QCOMPARE(table.value("overflows").toBool(), false);
}

QTEST_GUILESS_MAIN(WebPageTest)
#include "test_web_page.moc"
