// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The web view fed by the program: every refresh's list and every change of the link's state.

#include "../display/squad_list_fixture.h"

#include "app/program.h"
#include "web/list_snapshot.h"

#include <QTest>

using model::ColumnKind;
using web::ServerContact;

class WebWiringTest : public QObject {
    Q_OBJECT

private slots:
    void everyRefreshReachesTheWebView();
    void contactFollowsTheLink_data();
    void contactFollowsTheLink();
    void linkReportsReachTheWebView();
};

Q_DECLARE_METATYPE(ServerContact)
Q_DECLARE_METATYPE(LinkStatus)

void WebWiringTest::everyRefreshReachesTheWebView() {
    SquadListFixture f;
    QStringList block = sportBlock(2);
    block[1] =
        QStringLiteral("1|<img src=x onerror=alert(1)>|Borås PK|Herr|Sport|60|100|96|0|0|0|0|0|0|196|196");
    f.refresh(block);

    const model::ListOnScreen& list = f.program.webView().snapshot().list;
    QCOMPARE(list, f.display().onScreen());
    QCOMPARE(list.caption, QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QCOMPARE(model::typeName(list.type), QStringLiteral("Sport"));
    QList<ColumnKind> kinds;
    for (const model::Column& column : list.columns) {
        kinds.append(column.kind);
    }
    QCOMPARE(kinds, (QList<ColumnKind>{ColumnKind::Lane, ColumnKind::Name, ColumnKind::Club,
                                       ColumnKind::Class, ColumnKind::Series, ColumnKind::Series,
                                       ColumnKind::Series, ColumnKind::Series, ColumnKind::Series,
                                       ColumnKind::Series, ColumnKind::Total, ColumnKind::Total}));
    QCOMPARE(list.rows.size(), 2);
    QCOMPARE(list.rows[0][1].text, QStringLiteral("<img src=x onerror=alert(1)>"));
    QCOMPARE(list.rows[0][4], (model::Cell{QStringLiteral("100"), true}));
    QVERIFY(f.program.webView().snapshot().updated.isValid());

    // An update in place reaches it as well.
    block[0] = QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0|0|52");
    block[2] = QStringLiteral("2|Skytt 2|Borås PK|Herr|Sport|60|100|100|0|0|0|0|0|0|200|200");
    f.refresh(block);
    QCOMPARE(f.program.webView().snapshot().list, f.display().onScreen());
    QCOMPARE(f.program.webView().snapshot().list.rows[1][5], (model::Cell{QStringLiteral("100"), true, 1}));
}

void WebWiringTest::contactFollowsTheLink_data() {
    QTest::addColumn<ServerContact>("current");
    QTest::addColumn<LinkStatus>("status");
    QTest::addColumn<ServerContact>("after");
    QTest::newRow("first connect begins: still waiting")
        << ServerContact::Waiting << LinkStatus::Connecting << ServerContact::Waiting;
    QTest::newRow("first connect failed, countdown: still waiting")
        << ServerContact::Waiting << LinkStatus::Countdown << ServerContact::Waiting;
    QTest::newRow("connected") << ServerContact::Waiting << LinkStatus::Connected << ServerContact::Connected;
    QTest::newRow("loss") << ServerContact::Connected << LinkStatus::Lost << ServerContact::Lost;
    QTest::newRow("countdown after a loss")
        << ServerContact::Lost << LinkStatus::Countdown << ServerContact::Lost;
    QTest::newRow("reconnect attempt")
        << ServerContact::Lost << LinkStatus::Reconnecting << ServerContact::Lost;
    QTest::newRow("reconnected") << ServerContact::Lost << LinkStatus::Connected << ServerContact::Connected;
    QTest::newRow("operator connects anew: the list is no longer live")
        << ServerContact::Connected << LinkStatus::Connecting << ServerContact::Lost;
}

void WebWiringTest::contactFollowsTheLink() {
    QFETCH(ServerContact, current);
    QFETCH(LinkStatus, status);
    QFETCH(ServerContact, after);
    QCOMPARE(web::contactAfter(current, status), after);
}

void WebWiringTest::linkReportsReachTheWebView() {
    SquadListFixture f;
    const web::WebView& view = f.program.webView();
    QCOMPARE(view.snapshot().contact, ServerContact::Waiting);
    f.program.link().report(LinkStatus::Connecting);
    f.program.link().report(LinkStatus::Connected);
    QCOMPARE(view.snapshot().contact, ServerContact::Connected);
    f.program.link().report(LinkStatus::Lost);
    const QDateTime lostAt = view.snapshot().contactSince;
    f.program.link().report(LinkStatus::Countdown);
    f.program.link().report(LinkStatus::Reconnecting);
    QCOMPARE(view.snapshot().contact, ServerContact::Lost);
    QCOMPARE(view.snapshot().contactSince, lostAt);
}

QTEST_MAIN(WebWiringTest)
#include "test_web_wiring.moc"
