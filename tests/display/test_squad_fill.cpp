// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include <QTest>

// Filling the squad list: rows rebuilt or updated in place, the lane columns, empty lanes, row
// heights and fonts by size, and the start and stop of the page timer.
class SquadFillTest : public QObject {
    Q_OBJECT

private slots:
    void rebuildAddsOneRowPerLine();
    void inPlaceRewritesCellsOnly();
    void heightsAndFontsFollowTheSize_data();
    void heightsAndFontsFollowTheSize();
    void pageTimer_data();
    void pageTimer();
    void inPlaceLeavesTheTurningPagesAlone();
    void shortLineShowsOnlyItsOwnFields();
    void emptyLineIsAnEmptyLane();
    void fieldsBeyondSixteenAreIgnored();
    void inPlaceWithMoreLinesThanRowsAddsThem();
    void inPlaceGrowingPastOnePageTurnsThePages();
    void fillWithoutColumnsStillRuns_data();
    void fillWithoutColumnsStillRuns();
};

namespace {

using namespace calls;

const QString SportHeader = QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1|0|52");
const QString SportInPlace = QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0|0|52");
const QString Anna = QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|98|97|99|100|96|95|0|0|394|585");

QStringList sportCells(int row, const char* s1, int red1) {
    return {series(row, 5, s1, red1), series(row, 6, "97", 0),
            series(row, 7, "99", 0),  series(row, 8, "100", 255),
            series(row, 9, "96", 0),  series(row, 10, "95", 0),
            empty(row, 11),           total(row, 12, "585", 0)};
}

} // namespace

void SquadFillTest::rebuildAddsOneRowPerLine() {
    SquadListFixture f;
    f.refresh({SportHeader, Anna});
    const QStringList all =
        f.refresh({SportHeader, Anna, QStringLiteral("2||||Sport|60|0|0|0|0|0|0|0|0|0|0")});

    const QStringList expected = QStringList{QStringLiteral("Redraw(false)"),
                                             QStringLiteral("Clear()"),
                                             QStringLiteral("AddRow()"),
                                             QStringLiteral("RowHeight(1, 24)"),
                                             lane(1, 1, QStringLiteral("1")),
                                             lane(1, 2, QStringLiteral("Anna Lindqvist")),
                                             lane(1, 3, QStringLiteral("Borås PK")),
                                             lane(1, 4, QStringLiteral("Dam"))} +
                                 sportCells(1, "98", 0) +
                                 // An empty lane: its row, height and lane number, nothing else.
                                 QStringList{QStringLiteral("AddRow()"), QStringLiteral("RowHeight(2, 24)"),
                                             lane(2, 1, QStringLiteral("2")), QStringLiteral("Redraw(true)")};
    QCOMPARE(all, expected);
    QCOMPARE(f.grid().RowCount(), 2);
    QCOMPARE(f.program.display().state().intRad, qint16(3));
    QCOMPARE(f.program.display().state().arrFält.at(0), QStringLiteral("2"));
}

void SquadFillTest::inPlaceRewritesCellsOnly() {
    SquadListFixture f;
    const QString emptyLane = QStringLiteral("2||||Sport|60|0|0|0|0|0|0|0|0|0|0");
    f.refresh({SportHeader, Anna, emptyLane,
               QStringLiteral("3|Bo Ek|Visby SF|Herr|Sport|60|90|0|0|0|0|0|0|0|0|90")});

    const QString annaLater =
        QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|97|99|100|96|95|0|0|394|585");
    const QStringList all = f.refresh({SportInPlace, annaLater, emptyLane, QStringLiteral("3||||Sport|60")});

    const QStringList expected =
        QStringList{QStringLiteral("Redraw(false)"), lane(1, 2, QStringLiteral("Anna Lindqvist")),
                    lane(1, 3, QStringLiteral("Borås PK")), lane(1, 4, QStringLiteral("Dam"))} +
        sportCells(1, "100", 255) +
        // Lane 2 is shown empty already and left alone; lane 3 lost its shooter and is written empty.
        QStringList{lane(3, 2, QString()), lane(3, 3, QString()), lane(3, 4, QString()),
                    emptySeries(3, 5),     emptySeries(3, 6),     emptySeries(3, 7),
                    emptySeries(3, 8),     emptySeries(3, 9),     emptySeries(3, 10),
                    empty(3, 11),          empty(3, 12),          QStringLiteral("Redraw(true)")};
    QCOMPARE(all, expected);
    QCOMPARE(f.grid().RowCount(), 3);
}

void SquadFillTest::heightsAndFontsFollowTheSize_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QStringList>("expected");

    const auto row = [](int size, std::optional<int> height) {
        const QString normal = QStringLiteral("MS Sans Serif %1").arg(size);
        QStringList writes{QStringLiteral("AddRow()")};
        if (height) {
            writes << QStringLiteral("RowHeight(1, %1)").arg(*height);
        }
        writes << lane(1, 1, QStringLiteral("1"), normal)
               << lane(1, 2, QStringLiteral("Anna Lindqvist"), normal)
               << lane(1, 3, QStringLiteral("Borås PK"), normal) << lane(1, 4, QStringLiteral("Dam"), normal)
               << series(1, 5, "98", 0, normal);
        return writes;
    };
    QTest::newRow("size 12: rows of 24 pixels") << 12 << row(12, 24);
    QTest::newRow("size 10: rows of 20 pixels, both fonts 10") << 10 << row(10, 20);
    QTest::newRow("another size: the grid's own height") << 11 << row(11, std::nullopt);
}

void SquadFillTest::heightsAndFontsFollowTheSize() {
    QFETCH(int, size);
    QFETCH(QStringList, expected);

    SquadListFixture f;
    f.refresh({SportHeader, Anna});
    // The size the operator confirms takes effect at the next fill.
    f.program.settings().state().intTeckenStorlek = static_cast<qint16>(size);
    const QStringList all = f.refresh({SportHeader, Anna});

    QCOMPARE(all.mid(2, expected.size()), expected);
    QCOMPARE(all.at(all.size() - 2),
             total(1, 12, "585", 0, QStringLiteral("MS Sans Serif %1 bold").arg(size)));
}

void SquadFillTest::pageTimer_data() {
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("running");

    QTest::newRow("21 lanes: one page, timer stopped") << sportBlock(21) << 21 << false;
    QTest::newRow("22 lanes: timer running from the top") << sportBlock(22) << 22 << true;
    QTest::newRow("header only: no rows, timer stopped") << sportBlock(0) << 0 << false;
}

void SquadFillTest::pageTimer() {
    QFETCH(QStringList, block);
    QFETCH(int, rows);
    QFETCH(bool, running);

    SquadListFixture f;
    f.program.settings().state().lngBytIntervall = 15000;
    // A longer list before, whose pages were turning.
    f.refresh(sportBlock(30));
    f.program.display().state().intScrollRad = 40;

    f.refresh(block);
    QCOMPARE(f.grid().RowCount(), rows);
    QCOMPARE(f.program.display().tmrFlyttaScrollbar().Enabled(), running);
    QCOMPARE(f.program.display().tmrFlyttaScrollbar().Interval(), 15000);
    if (running) {
        QCOMPARE(f.program.display().state().intScrollRad, qint16(1));
    }
}

void SquadFillTest::inPlaceLeavesTheTurningPagesAlone() {
    SquadListFixture f;
    f.refresh(sportBlock(30));
    f.program.display().state().intScrollRad = 22;

    f.refresh(sportBlock(30, QStringLiteral("0")));
    QVERIFY(f.program.display().tmrFlyttaScrollbar().Enabled());
    QCOMPARE(f.program.display().state().intScrollRad, qint16(22));

    // In place with fewer lines: the rows beyond keep what they show.
    f.refresh(sportBlock(5, QStringLiteral("0")));
    QCOMPARE(f.grid().RowCount(), 30);
    QCOMPARE(f.grid().CellText(30, 2), QStringLiteral("Skytt 30"));
    QVERIFY(f.program.display().tmrFlyttaScrollbar().Enabled());
}

void SquadFillTest::shortLineShowsOnlyItsOwnFields() {
    SquadListFixture f;
    // Lines that end early after a full one: nothing of the line before shows in their rows.
    const QStringList all = f.refresh({QStringLiteral("Blandat|Mix|Dag 1|1|1|0|52"), Anna,
                                       QStringLiteral("2|Bo Ek|Visby SF|Herr|Nat|40|50|49"),
                                       QStringLiteral("3|Cecilia Ek|Visby SF|Dam|Sport|60|99")});

    QCOMPARE(cellsOf(all, 2, 5),
             (QStringList{series(2, 5, "50", 255), series(2, 6, "49", 0), empty(2, 7), empty(2, 8),
                          empty(2, 9), empty(2, 10), empty(2, 11), empty(2, 12), empty(2, 13)}));
    QCOMPARE(cellsOf(all, 3, 5), (QStringList{series(3, 5, "99", 0), empty(3, 6), empty(3, 7), empty(3, 8),
                                              empty(3, 9), empty(3, 10), empty(3, 13), empty(3, 14)}));
    QCOMPARE(f.display().arrRadFält().at(15), QString());
}

void SquadFillTest::emptyLineIsAnEmptyLane() {
    SquadListFixture f;
    const QStringList all =
        f.refresh({SportHeader, Anna, QString(), QStringLiteral("3|Bo Ek|Visby SF|Herr|Sport|60")});

    QCOMPARE(f.grid().RowCount(), 3);
    QCOMPARE(cellsOf(all, 2, 1), QStringList{lane(2, 1, QString())});
    QVERIFY(all.contains(QStringLiteral("RowHeight(2, 24)")));
    QCOMPARE(f.grid().CellText(3, 2), QStringLiteral("Bo Ek"));
}

void SquadFillTest::fieldsBeyondSixteenAreIgnored() {
    SquadListFixture f;
    f.refresh({SportHeader, Anna});
    const QStringList plain = f.refresh({SportHeader, Anna});
    const QStringList longer = f.refresh({SportHeader, Anna + QStringLiteral("|17|18|19|20")});
    QCOMPARE(longer, plain);
    QCOMPARE(f.display().arrRadFält().at(16), QStringLiteral("17"));
    QCOMPARE(f.program.display().state().arrFält.size(), 20);
}

void SquadFillTest::inPlaceWithMoreLinesThanRowsAddsThem() {
    SquadListFixture f;
    f.refresh(sportBlock(2));
    const QStringList all = f.refresh(sportBlock(3, QStringLiteral("0")));

    QCOMPARE(f.grid().RowCount(), 3);
    QCOMPARE(all.count(QStringLiteral("AddRow()")), 1);
    QVERIFY(!all.contains(QStringLiteral("Clear()")));
    QVERIFY(all.contains(QStringLiteral("RowHeight(3, 24)")));
    QVERIFY(!all.contains(QStringLiteral("RowHeight(2, 24)")));
    QCOMPARE(cellsOf(all, 3, 1).first(), lane(3, 1, QStringLiteral("3")));
    QCOMPARE(cellsOf(all, 3, 1).size(), 12);
    // The rows that were there get no new lane cell.
    QCOMPARE(cellsOf(all, 2, 1).first(), lane(2, 2, QStringLiteral("Skytt 2")));
}

void SquadFillTest::inPlaceGrowingPastOnePageTurnsThePages() {
    SquadListFixture f;
    f.refresh(sportBlock(21));
    QVERIFY(!f.program.display().tmrFlyttaScrollbar().Enabled());

    f.refresh(sportBlock(23, QStringLiteral("0")));
    QCOMPARE(f.grid().RowCount(), 23);
    QVERIFY(f.program.display().tmrFlyttaScrollbar().Enabled());
    QCOMPARE(f.program.display().state().intScrollRad, qint16(1));
}

void SquadFillTest::fillWithoutColumnsStillRuns_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("columns");
    // A window loaded anew by a reconnection meets the same competition: its grid has no columns.
    QTest::newRow("type known: the columns are built as for a new competition")
        << QStringLiteral("Sport") << 12;
    QTest::newRow("no type known: no columns, the fill still runs") << QStringLiteral("sport") << 0;
}

void SquadFillTest::fillWithoutColumnsStillRuns() {
    QFETCH(QString, type);
    QFETCH(int, columns);
    SquadListFixture f;
    f.program.display().state().strTävling = QStringLiteral("Länsmästerskap");
    QStringList block = sportBlock(2);
    block.first().replace(QStringLiteral("|Sport|"), u'|' + type + u'|');
    const QStringList all = f.refresh(block);
    QCOMPARE(f.grid().columns.size(), columns);
    QCOMPARE(all.last(), QStringLiteral("Redraw(true)"));
    QCOMPARE(f.grid().RowCount(), 2);
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

QTEST_GUILESS_MAIN(SquadFillTest)
#include "test_squad_fill.moc"
