// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "model/shown_list.h"
#include "platform/clock.h"
#include "web/list_snapshot.h"
#include "web/web_view.h"

#include <QTest>
#include <QTimeZone>

using namespace web;

namespace {

// Wall-clock time that the test sets.
struct HallClock {
    QDateTime now = QDateTime(QDate(2026, 12, 20), QTime(14, 0), QTimeZone(3600));
    WebView::WallClock reader() {
        return [this] {
            return now;
        };
    }
    void set(int hour, int minute) { now.setTime(QTime(hour, minute)); }
};

model::ListOnScreen oneLane(const QString& name) {
    return {QStringLiteral("Skjutlag 1"),
            model::ListType::Sport,
            {{QStringLiteral("Namn"), model::ColumnKind::Name}},
            {{{name}}}};
}

// Two lanes, the first result in red.
model::ListOnScreen twoLanes() {
    return {
        QStringLiteral("Skjutlag 1"),
        model::ListType::Sport,
        {{QStringLiteral("Namn"), model::ColumnKind::Name}, {QStringLiteral("1"), model::ColumnKind::Series}},
        {{{QStringLiteral("Åsa Lindqvist")}, {QStringLiteral("100"), true}},
         {{QStringLiteral("Björn Öberg")}, {QStringLiteral("97")}}}};
}

} // namespace

class WebViewTest : public QObject {
    Q_OBJECT

private slots:
    void contactSinceMovesOnlyWithTheState();
    void everyRefreshIsPublishedWithItsTime();
    void tagAndTimeMoveOnlyWithWhatThePageShows_data();
    void tagAndTimeMoveOnlyWithWhatThePageShows();
    void listShownWhileOffIsServedWhenOn();
};

Q_DECLARE_METATYPE(model::ListOnScreen)

void WebViewTest::contactSinceMovesOnlyWithTheState() {
    VirtualClock clock;
    HallClock hall;
    WebView view(clock, hall.reader());
    QCOMPARE(view.snapshot().contact, ServerContact::Waiting);
    QCOMPARE(view.snapshot().contactSince, hall.now);

    hall.set(14, 5);
    view.setContact(ServerContact::Connected);
    hall.set(14, 20);
    view.setContact(ServerContact::Connected); // a reconnect attempt that changes nothing
    QCOMPARE(view.snapshot().contactSince.time(), QTime(14, 5));

    hall.set(14, 32);
    view.setContact(ServerContact::Lost);
    hall.set(14, 33);
    view.setContact(ServerContact::Lost);
    QCOMPARE(view.snapshot().contact, ServerContact::Lost);
    QCOMPARE(view.snapshot().contactSince.time(), QTime(14, 32));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));
}

void WebViewTest::everyRefreshIsPublishedWithItsTime() {
    VirtualClock clock;
    HallClock hall;
    WebView view(clock, hall.reader());
    view.setContact(ServerContact::Connected);

    hall.set(14, 31);
    view.showList(oneLane(QStringLiteral("Åsa Lindqvist")));
    QCOMPARE(view.snapshot().list, oneLane(QStringLiteral("Åsa Lindqvist")));
    QCOMPARE(view.snapshot().updated.time(), QTime(14, 31));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));

    // The same list again changes nothing the page shows: the page keeps the time of the change.
    const QByteArray tag = view.tag();
    hall.set(14, 32);
    view.showList(oneLane(QStringLiteral("Åsa Lindqvist")));
    QCOMPARE(view.snapshot().updated.time(), QTime(14, 31));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));
    QCOMPARE(view.tag(), tag);
    QCOMPARE(view.snapshot().contactSince.time(), QTime(14, 0));
}

void WebViewTest::tagAndTimeMoveOnlyWithWhatThePageShows_data() {
    QTest::addColumn<model::ListOnScreen>("next");
    QTest::addColumn<bool>("changes");
    const model::ListOnScreen before = twoLanes();
    model::ListOnScreen marked = before;
    marked.rows[1][1].changeMark = 7;
    QTest::newRow("the same list") << before << false;
    QTest::newRow("only a change mark ended or began") << marked << false;
    model::ListOnScreen text = before;
    text.rows[1][1].text = QStringLiteral("98");
    QTest::newRow("a result changed") << text << true;
    model::ListOnScreen red = before;
    red.rows[0][1].red = false;
    QTest::newRow("a result no longer red") << red << true;
    model::ListOnScreen lane = before;
    lane.rows.append({{QStringLiteral("Per Ek")}, {}});
    QTest::newRow("a lane added") << lane << true;
    model::ListOnScreen caption = before;
    caption.caption = QStringLiteral("Skjutlag 2");
    QTest::newRow("another caption") << caption << true;
    model::ListOnScreen column = before;
    column.columns[1].kind = model::ColumnKind::Total;
    QTest::newRow("a column of another kind") << column << true;
}

void WebViewTest::tagAndTimeMoveOnlyWithWhatThePageShows() {
    QFETCH(model::ListOnScreen, next);
    QFETCH(bool, changes);
    VirtualClock clock;
    HallClock hall;
    WebView view(clock, hall.reader());
    QVERIFY(view.start(QHostAddress::LocalHost, 0));
    hall.set(14, 31);
    view.showList(twoLanes());
    const QByteArray tag = view.tag();

    hall.set(14, 32);
    view.showList(next);
    QCOMPARE(view.tag() != tag, changes);
    QCOMPARE(view.snapshot().updated.time(), changes ? QTime(14, 32) : QTime(14, 31));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));
}

// Off, the view makes nothing of the lists shown; turned on, it serves the one on screen.
void WebViewTest::listShownWhileOffIsServedWhenOn() {
    VirtualClock clock;
    HallClock hall;
    model::ShownList shown;
    WebView view(clock, hall.reader());
    view.follow(shown);
    shown.edit() = oneLane(QStringLiteral("Åsa Lindqvist"));
    hall.set(14, 31);
    shown.tellListShown(true, 1, 1);
    shown.edit() = twoLanes();
    hall.set(14, 33);
    shown.tellListShown(false, 1, 1);

    QVERIFY(view.start(QHostAddress::LocalHost, 0));
    QCOMPARE(view.snapshot().list, twoLanes());
    QCOMPARE(view.snapshot().updated.time(), QTime(14, 33));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));
}

QTEST_GUILESS_MAIN(WebViewTest)
#include "test_web_view.moc"
