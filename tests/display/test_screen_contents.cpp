// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include "display/screen_contents.h"

#include <QTest>

// What the display tells those who follow it: a list put on screen, rebuilt or in place, and
// what the screen shows.
class ScreenContentsTest : public QObject {
    Q_OBJECT

private slots:
    void refreshesReportRebuiltThenInPlace();
    void screenShowsCaptionTypeTitlesAndRedCells_data();
    void screenShowsCaptionTypeTitlesAndRedCells();
};

namespace {

using Cell = ScreenContents::Cell;

QStringList sportLanes() {
    return {QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|40|100|95|0|0|0|0|0|0|195|0")};
}

} // namespace

Q_DECLARE_METATYPE(ScreenContents)

void ScreenContentsTest::refreshesReportRebuiltThenInPlace() {
    SquadListFixture f;
    QList<bool> reports;
    f.program.display().setListObserver([&reports](bool rebuilt) { reports.append(rebuilt); });
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|3|1|0|52")} + sportLanes());
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|3|0|0|52")} + sportLanes());
    f.refresh(QStringList{QStringLiteral("Kval|Sport|Dag 1|4|0|0|52")} + sportLanes());
    QCOMPARE(reports, (QList<bool>{true, false, true}));
}

void ScreenContentsTest::screenShowsCaptionTypeTitlesAndRedCells_data() {
    QTest::addColumn<QStringList>("block");
    QTest::addColumn<ScreenContents>("expected");
    const QList<Cell> lane{{QStringLiteral("1")},
                           {QStringLiteral("Anna Lindqvist")},
                           {QStringLiteral("Borås PK")},
                           {QStringLiteral("Dam")}};
    const QList<Cell> empty(4, Cell{});
    QTest::newRow("Sport list, a series of 100 in red")
        << (QStringList{QStringLiteral("Kval|Sport|Dag 1|3|1|0|52")} + sportLanes())
        << ScreenContents{QStringLiteral("Kval - Skjutlag 3 - Dag 1"),
                          ScreenContents::Type::Sport,
                          {QStringLiteral("Bana"), QStringLiteral("Namn"), QStringLiteral("Förening"),
                           QStringLiteral("Klass"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("40"), QStringLiteral("60")},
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
        << ScreenContents{QStringLiteral("Kval - Skjutlag 1 - Dag 2"),
                          ScreenContents::Type::Nat,
                          {QStringLiteral("Bana"), QStringLiteral("Namn"), QStringLiteral("Förening"),
                           QStringLiteral("Klass"), QStringLiteral("1"), QStringLiteral("2"),
                           QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                           QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("40")},
                          {QList<Cell>(13, Cell{})}};
}

void ScreenContentsTest::screenShowsCaptionTypeTitlesAndRedCells() {
    QFETCH(QStringList, block);
    QFETCH(ScreenContents, expected);
    SquadListFixture f;
    f.refresh(block);
    const ScreenContents shown = f.display().onScreen();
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

QTEST_MAIN(ScreenContentsTest)
#include "test_screen_contents.moc"
