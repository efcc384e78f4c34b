// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include "model/shown_list.h"

#include <QTest>

// What the display tells those who follow it: a list put on screen, rebuilt or in place, and
// what the screen shows, made as the grid is written and read by nobody from the grid.
class ScreenContentsTest : public QObject {
    Q_OBJECT

private slots:
    void refreshesReportRebuiltThenInPlace();
    void screenShowsCaptionTypeTitlesAndRedCells_data();
    void screenShowsCaptionTypeTitlesAndRedCells();
    void columnsCarryTheirKindFromTheLayout_data();
    void columnsCarryTheirKindFromTheLayout();
    void listIsWhatTheGridShowsAfterEveryRefresh();
};

namespace {

using model::Cell;
using model::ColumnKind;

// What a screen shows, as a reader of the grid would take it in.
struct ScreenText {
    QString caption;
    model::ListType type = model::ListType::None;
    QStringList columnTitles;
    QList<QList<Cell>> rows;
    friend bool operator==(const ScreenText&, const ScreenText&) = default;
};

ScreenText contentsOf(const model::ListOnScreen& list) {
    ScreenText contents{list.caption, list.type, {}, {}};
    for (const model::Column& column : list.columns) {
        contents.columnTitles.append(column.title);
    }
    for (const model::Row& row : list.rows) {
        QList<Cell> cells;
        for (const Cell& cell : row) {
            // Only the text and the red: the marks have tests of their own.
            cells.append({cell.text, cell.red});
        }
        contents.rows.append(cells);
    }
    return contents;
}

// The grid read back: what it was written, title by title and cell by cell.
ScreenText readGrid(const Grid& grid, const QString& caption, model::ListType type) {
    ScreenText contents{caption, type, {}, {}};
    const int columns = grid.ColumnCount();
    for (int column = 1; column <= columns; ++column) {
        contents.columnTitles.append(grid.ColumnTitle(column));
    }
    for (int row = 1; row <= grid.RowCount(); ++row) {
        QList<Cell> cells;
        for (int column = 1; column <= columns; ++column) {
            cells.append({grid.CellText(row, column), grid.CellForeColour(row, column) == Grid::Red});
        }
        contents.rows.append(cells);
    }
    return contents;
}

QStringList sportLanes() {
    return {QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|40|100|95|0|0|0|0|0|0|195|0")};
}

} // namespace

Q_DECLARE_METATYPE(ScreenText)
Q_DECLARE_METATYPE(model::ColumnKind)

void ScreenContentsTest::refreshesReportRebuiltThenInPlace() {
    SquadListFixture f;
    QList<bool> reports;
    const model::ShownList& shown = f.program.display().shownList();
    QObject::connect(&shown, &model::ShownList::listShown, &shown,
                     [&reports](bool rebuilt) { reports.append(rebuilt); });
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|3|1|0|52")} + sportLanes());
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|3|0|0|52")} + sportLanes());
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|4|0|0|52")} + sportLanes());
    QCOMPARE(reports, (QList<bool>{true, false, true}));
}

void ScreenContentsTest::screenShowsCaptionTypeTitlesAndRedCells_data() {
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<ScreenText>("expected");
    const QList<Cell> lane{{QStringLiteral("1")},
                           {QStringLiteral("Anna Lindqvist")},
                           {QStringLiteral("Borås PK")},
                           {QStringLiteral("Dam")}};
    const QList<Cell> empty(4, Cell{});
    QTest::newRow("Sport list, a series of 100 in red")
        << (QStringList{QStringLiteral("Kval|Sport|Dag 1|3|1|0|52")} + sportLanes())
        << ScreenText{QStringLiteral("Kval - Skjutlag 3 - Dag 1"),
                      model::ListType::Sport,
                      {QStringLiteral("Bana"), QStringLiteral("Namn"), QStringLiteral("Förening"),
                       QStringLiteral("Klass"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("40"),
                       QStringLiteral("60")},
                      {lane + QList<Cell>{{QStringLiteral("100"), true},
                                          {QStringLiteral("95")},
                                          {},
                                          {},
                                          {},
                                          {},
                                          {QStringLiteral("195")},
                                          {}}}};
    QTest::newRow("Nat list with an empty lane")
        << QStringList{QStringLiteral("Kval|Nat|Dag 2|1|1|0|52"), QString()}
        << ScreenText{QStringLiteral("Kval - Skjutlag 1 - Dag 2"),
                      model::ListType::Nat,
                      {QStringLiteral("Bana"), QStringLiteral("Namn"), QStringLiteral("Förening"),
                       QStringLiteral("Klass"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                       QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                       QStringLiteral("8"), QStringLiteral("40")},
                      {QList<Cell>(13, Cell{})}};
}

void ScreenContentsTest::screenShowsCaptionTypeTitlesAndRedCells() {
    QFETCH(QStringList, block);
    QFETCH(ScreenText, expected);
    SquadListFixture f;
    f.refresh(block);
    const ScreenText shown = contentsOf(f.display().onScreen());
    QCOMPARE(shown.caption, expected.caption);
    QCOMPARE(shown.type, expected.type);
    QCOMPARE(shown.columnTitles, expected.columnTitles);
    QCOMPARE(shown.rows.size(), expected.rows.size());
    for (qsizetype row = 0; row < shown.rows.size(); ++row) {
        for (qsizetype column = 0; column < shown.rows.at(row).size(); ++column) {
            const Cell& cell = shown.rows.at(row).at(column);
            const Cell& want = expected.rows.at(row).value(column);
            QVERIFY2(cell == want, qPrintable(QStringLiteral("row %1 column %2: \"%3\" %4")
                                                  .arg(row + 1)
                                                  .arg(column + 1)
                                                  .arg(cell.text, cell.red ? u"red" : u"black")));
        }
    }
    QVERIFY(shown == expected);
}

void ScreenContentsTest::columnsCarryTheirKindFromTheLayout_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QList<ColumnKind>>("kinds");
    const QList<ColumnKind> lane{ColumnKind::Lane, ColumnKind::Name, ColumnKind::Club, ColumnKind::Class};
    QTest::newRow("Sport: six series, two totals")
        << "Kval|Sport|Dag 1|3|1|0|52"
        << lane + QList<ColumnKind>(6, ColumnKind::Series) + QList<ColumnKind>(2, ColumnKind::Total);
    QTest::newRow("Nat: eight series, one total")
        << "Kval|Nat|Dag 1|3|1|0|52"
        << lane + QList<ColumnKind>(8, ColumnKind::Series) + QList<ColumnKind>{ColumnKind::Total};
    QTest::newRow("Mix: eight series, two totals")
        << "Kval|Mix|Dag 1|3|1|0|52"
        << lane + QList<ColumnKind>(8, ColumnKind::Series) + QList<ColumnKind>(2, ColumnKind::Total);
}

void ScreenContentsTest::columnsCarryTheirKindFromTheLayout() {
    QFETCH(QString, header);
    QFETCH(QList<ColumnKind>, kinds);
    SquadListFixture f;
    f.refresh({header});
    QList<ColumnKind> shown;
    for (const model::Column& column : f.display().onScreen().columns) {
        shown.append(column.kind);
    }
    QCOMPARE(shown, kinds);
}

// The list the display makes as it writes is the grid's contents at every step: rebuilt, in
// place with changed, added and emptied lanes, results as numbers and as texts, another type.
void ScreenContentsTest::listIsWhatTheGridShowsAfterEveryRefresh() {
    SquadListFixture f;
    const QList<QStringList> blocks{
        {QStringLiteral("Kval|Sport|Dag 1|3|1|0|52"),
         QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|95|0|0|0|0|0|0|195|195"),
         QStringLiteral("2|Per Ek|Flens PK|Herr|Sport|40|99|98|97|96|0|0|0|0|390|0")},
        {QStringLiteral("Kval|Sport|Dag 1|3|0|0|52"),
         QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|95|100|0|0|0|0|0|295|295"), QString(),
         QStringLiteral("3|Eva Ås|Örebro PK|Dam|Sport|60|X|0|0|0|0|0|0|0|0|0")},
        {QStringLiteral("Kval|Sport|Dag 1|3|0|1|48,5"),
         QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|95|100|0|0|0|0|0|295|295")},
        {QStringLiteral("Kval|Mix|Dag 2|4|1|0|52"),
         QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|95|0|0|0|0|0|0|195|195"),
         QStringLiteral("2|Per Ek|Flens PK|Herr|Nat|40|50|49|48|0|0|0|0|0|147|0")},
        {QStringLiteral("Kval|Nat|Dag 3|5|1|0|52"),
         QStringLiteral("1|Per Ek|Flens PK|Herr|Nat|40|50|49|0|0|0|0|0|0|99|0")},
    };
    for (const QStringList& block : blocks) {
        f.refresh(block);
        const model::ListOnScreen& list = f.display().onScreen();
        QCOMPARE(contentsOf(list), readGrid(f.grid(), f.windows.host.caption(), list.type));
    }
}

QTEST_MAIN(ScreenContentsTest)
#include "test_screen_contents.moc"
