// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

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

} // namespace

class WebViewTest : public QObject {
    Q_OBJECT

private slots:
    void contactSinceMovesOnlyWithTheState();
    void everyRefreshIsPublishedWithItsTime();
};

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

    // The same list again is a refresh all the same: the page learns when it was.
    hall.set(14, 32);
    view.showList(oneLane(QStringLiteral("Åsa Lindqvist")));
    QCOMPARE(view.snapshot().updated.time(), QTime(14, 32));
    QCOMPARE(view.server().published(), toJson(view.snapshot()));
    QCOMPARE(view.snapshot().contactSince.time(), QTime(14, 0));
}

QTEST_GUILESS_MAIN(WebViewTest)
#include "test_web_view.moc"
