// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_view.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

Q_DECLARE_METATYPE(Grid::Value)

// What a screen reader hears of the list: each cell's text as written, and, for a result shown in
// red, the words for what the colour says.
class GridAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void cellsTellTheirTextAndTopResults_data();
    void cellsTellTheirTextAndTopResults();
};

void GridAccessibilityTest::cellsTellTheirTextAndTopResults_data() {
    QTest::addColumn<Grid::Value>("value");
    QTest::addColumn<int>("colour");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("a top result in red") << Grid::Value(100.0) << int(Grid::Red) << "100"
                                         << "toppresultat";
    QTest::newRow("a result in black") << Grid::Value(96.0) << int(Grid::Black) << "96"
                                       << "";
    QTest::newRow("a name, never coloured") << Grid::Value(QStringLiteral("Skytt Ett")) << -1 << "Skytt Ett"
                                            << "";
    QTest::newRow("an empty series") << Grid::Value(QString()) << -1 << ""
                                     << "";
}

void GridAccessibilityTest::cellsTellTheirTextAndTopResults() {
    QFETCH(Grid::Value, value);
    QFETCH(int, colour);
    QFETCH(QString, name);
    QFETCH(QString, description);

    GridView grid;
    grid.resize(300, 120);
    grid.AddColumn({std::nullopt, QStringLiteral("S1"), Grid::AlignRight, 80});
    grid.AddColumn({std::nullopt, QStringLiteral("S2"), Grid::AlignRight, 80});
    grid.AddRow();
    grid.SetCell(1, 1, QStringLiteral("1"), Grid::AlignRight, -1, -1, Grid::Black,
                 QFont(QStringLiteral("MS Sans Serif"), 12));
    grid.SetCell(1, 2, value, Grid::AlignRight, -1, -1, colour, QFont(QStringLiteral("MS Sans Serif"), 12));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(table != nullptr && table->tableInterface() != nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 1);
    QVERIFY(cell != nullptr);
    QCOMPARE(cell->text(QAccessible::Name), name);
    QCOMPARE(cell->text(QAccessible::Description), description);
    // The neighbouring lane number is no result: nothing is said of it but its text.
    QAccessibleInterface* lane = table->tableInterface()->cellAt(0, 0);
    QCOMPARE(lane->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(lane->text(QAccessible::Description), QString());
}

QTEST_MAIN(GridAccessibilityTest)
#include "test_grid_accessibility.moc"
