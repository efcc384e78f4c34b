// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include "display/page_turning.h"

#include <QTest>

// The page timer's tick: which row each tick brings into view, by list length and font size.
class PageTurningTest : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    void onePageNeverMoves_data();
    void onePageNeverMoves();
    void rebuildStartsFromTheTopInPlaceGoesOn();
    void tickWhileWindowClosedDoesNothing();
    void pagesOfAnyNumberOfLanes_data();
    void pagesOfAnyNumberOfLanes();
    void aPageOfFewLanesTurnsAShortList();
};

namespace {

constexpr int PageMs = 30000;

// The rows brought into view by the next ticks of the page timer.
QList<int> tick(SquadListFixture& f, int ticks) {
    QList<int> rows;
    for (int i = 0; i < ticks; ++i) {
        f.grid().take();
        f.fake.clock.advance(PageMs);
        const QStringList calls = f.grid().take();
        if (calls.isEmpty()) {
            continue;
        }
        // Every move is ScrollToRow, then RefreshView.
        if (calls.size() != 2 || calls.at(1) != QStringLiteral("RefreshView()")) {
            return {-1};
        }
        rows << calls.at(0).section(u'(', 1).chopped(1).toInt();
    }
    return rows;
}

} // namespace

void PageTurningTest::pages_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("targets");

    QTest::newRow("size 12, 22 rows: to 22 and back to the top") << 12 << 22 << 4 << QList<int>{22, 1, 22, 1};
    QTest::newRow("size 12, 50 rows: 40, 50, top") << 12 << 50 << 5 << QList<int>{40, 50, 1, 40, 50};
    QTest::newRow("size 10, 26 rows: 26 and back") << 10 << 26 << 4 << QList<int>{26, 1, 26, 1};
    QTest::newRow("size 10, 48 rows: 48 and back") << 10 << 48 << 3 << QList<int>{48, 1, 48};
    QTest::newRow("size 10, 60 rows: 48, 60, top") << 10 << 60 << 4 << QList<int>{48, 60, 1, 48};
    QTest::newRow("size 10, 71 rows: 48, 71, top") << 10 << 71 << 4 << QList<int>{48, 71, 1, 48};
    QTest::newRow("size 10, 25 rows: the timer runs, nothing moves") << 10 << 25 << 3 << QList<int>{};
}

void PageTurningTest::pages() {
    QFETCH(int, size);
    QFETCH(int, rows);
    QFETCH(int, ticks);
    QFETCH(QList<int>, targets);

    SquadListFixture f;
    f.program.settings().state().intTeckenStorlek = static_cast<qint16>(size);
    f.refresh(sportBlock(rows));
    QVERIFY(f.program.display().tmrFlyttaScrollbar().Enabled());

    QCOMPARE(tick(f, ticks), targets);
    QCOMPARE(f.program.display().state().intScrollRad, qint16(targets.isEmpty() ? 1 : targets.last()));
}

void PageTurningTest::onePageNeverMoves_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rows");
    QTest::newRow("size 12, 21 rows") << 12 << 21;
    QTest::newRow("size 10, 25 rows") << 10 << 25;
    QTest::newRow("no rows") << 12 << 0;
}

void PageTurningTest::onePageNeverMoves() {
    QFETCH(int, size);
    QFETCH(int, rows);

    SquadListFixture f;
    f.program.settings().state().intTeckenStorlek = static_cast<qint16>(size);
    f.refresh(sportBlock(rows));
    f.program.display().state().intScrollRad = 1;
    for (int i = 0; i < 3; ++i) {
        scrollToNextPage(f.program.display().state(), f.program.settings().state().intTeckenStorlek, f.grid());
    }
    QCOMPARE(f.grid().take(), QStringList{});
    QCOMPARE(f.program.display().state().intScrollRad, qint16(1));
}

void PageTurningTest::rebuildStartsFromTheTopInPlaceGoesOn() {
    SquadListFixture f;
    f.refresh(sportBlock(50));
    QCOMPARE(tick(f, 1), QList<int>{40});

    f.refresh(sportBlock(50, QStringLiteral("0")));
    QCOMPARE(tick(f, 1), QList<int>{50});

    f.refresh(sportBlock(50));
    QCOMPARE(tick(f, 1), QList<int>{40});
}

void PageTurningTest::tickWhileWindowClosedDoesNothing() {
    SquadListFixture f;
    f.refresh(sportBlock(22));
    f.windows.closeDisplay();
    QVERIFY(f.program.display().tmrFlyttaScrollbar().Enabled());

    QCOMPARE(tick(f, 2), QList<int>{});
    QCOMPARE(f.program.display().state().intScrollRad, qint16(1));
}

void PageTurningTest::pagesOfAnyNumberOfLanes_data() {
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<QList<int>>("pages");

    QTest::newRow("21 lanes, 50 rows: as designed")
        << 21 << 50 << QList<int>{40, 50, 1} << QList<int>{2, 3, 1};
    QTest::newRow("20 lanes (a window a lane short), 22 rows")
        << 20 << 22 << QList<int>{22, 1, 22} << QList<int>{2, 1, 2};
    QTest::newRow("7 lanes, 22 rows: 12, 17, 22, top")
        << 7 << 22 << QList<int>{12, 17, 22, 1} << QList<int>{2, 3, 4, 1};
    QTest::newRow("7 lanes, exactly 12 rows") << 7 << 12 << QList<int>{12, 1, 12} << QList<int>{2, 1, 2};
    QTest::newRow("56 lanes, 50 rows: one page, nothing moves") << 56 << 50 << QList<int>{} << QList<int>{};
    QTest::newRow("56 lanes, 120 rows") << 56 << 120 << QList<int>{110, 120, 1} << QList<int>{2, 3, 1};
}

void PageTurningTest::pagesOfAnyNumberOfLanes() {
    QFETCH(int, lanes);
    QFETCH(int, rows);
    QFETCH(QList<int>, targets);
    QFETCH(QList<int>, pages);

    SquadListFixture f;
    f.refresh(sportBlock(rows));
    CompetitionState& state = f.program.display().state();
    // As a page of these lanes starts the timer: from the top.
    state.intScrollRad = 1;
    const listdesign::Paging paging = listdesign::pagingFor(lanes);
    QList<int> brought;
    QList<int> shown;
    for (int i = 0; i < targets.size() + 1; ++i) {
        f.grid().take();
        scrollToNextPage(state, paging, f.grid());
        if (f.grid().take().isEmpty()) {
            continue;
        }
        brought << state.intScrollRad;
        shown << pagePosition(state.intScrollRad, rows, paging).page;
    }
    brought = brought.mid(0, targets.size());
    shown = shown.mid(0, pages.size());
    QCOMPARE(brought, targets);
    QCOMPARE(shown, pages);
    // Every row is on some page: the pages the position counts reach the last row.
    if (!targets.isEmpty()) {
        QCOMPARE(pagePosition(rows, rows, paging).page, pagePosition(rows, rows, paging).pages);
    }
}

void PageTurningTest::aPageOfFewLanesTurnsAShortList() {
    SquadListFixture f;
    SpectatorDisplay& display = f.program.display();
    // A list that the layout's page holds: no page timer.
    f.refresh(sportBlock(10));
    QVERIFY(!display.tmrFlyttaScrollbar().Enabled());

    // The window now shows 7 lanes a page: the list no longer fits, its pages turn from the top.
    display.setLanesShown(7, 10);
    QVERIFY(display.tmrFlyttaScrollbar().Enabled());
    QCOMPARE(display.state().intScrollRad, qint16(1));
    // A new list of 8 rows pages too, one of 7 does not.
    f.refresh(sportBlock(8));
    QVERIFY(display.tmrFlyttaScrollbar().Enabled());
    f.refresh(sportBlock(7));
    QVERIFY(!display.tmrFlyttaScrollbar().Enabled());
    // A page of more lanes than the layout's starts the timer as the layout does, above 21 rows.
    display.setLanesShown(56, 7);
    f.refresh(sportBlock(21));
    QVERIFY(!display.tmrFlyttaScrollbar().Enabled());
    f.refresh(sportBlock(22));
    QVERIFY(display.tmrFlyttaScrollbar().Enabled());
}

QTEST_GUILESS_MAIN(PageTurningTest)
#include "test_page_turning.moc"
