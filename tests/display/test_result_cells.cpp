// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include <QTest>

// The result cells of one row, as the whole list of grid writes from column 5 on, for Sport
// lines, Sport and Nat lines in a Mix competition, and Nat lines.
class ResultCellsTest : public QObject {
    Q_OBJECT

private slots:
    void sportResults_data();
    void sportResults();
    void mixResults_data();
    void mixResults();
    void nationalResults_data();
    void nationalResults();

private:
    static void addColumns();
    static void compareRow();
};

namespace {

using namespace calls;

// Headers of one competition under each marking rule.
QString header(const QString& type, const QString& tenths, const QString& threshold) {
    return QStringLiteral("Länsmästerskap|%1|Dag 1|3|1|%2|%3").arg(type, tenths, threshold);
}
QString fullScore(const QString& type) {
    return header(type, QStringLiteral("0"), QStringLiteral("52"));
}
QString tenths(const QString& type, const QString& threshold = QStringLiteral("52")) {
    return header(type, QStringLiteral("1"), threshold);
}

// A data line of lane 1: row type, shots (field 5), then the result fields from field 6 on.
QString line(const QString& rowType, const QString& shots, const QString& results) {
    return QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|%1|%2|%3").arg(rowType, shots, results);
}
QString sport(const char* shots, const char* results) {
    return line(QStringLiteral("Sport"), QString::fromUtf8(shots), QString::fromUtf8(results));
}
QString nat(const char* results) {
    return line(QStringLiteral("Nat"), QStringLiteral("40"), QString::fromUtf8(results));
}

constexpr int Red = 255;
constexpr int Black = 0;

QStringList emptySeriesFrom(int first, int last) {
    QStringList writes;
    for (int column = first; column <= last; ++column) {
        writes << emptySeries(1, column);
    }
    return writes;
}
QStringList emptyFrom(int first, int last) {
    QStringList writes;
    for (int column = first; column <= last; ++column) {
        writes << empty(1, column);
    }
    return writes;
}

} // namespace

void ResultCellsTest::addColumns() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
}

void ResultCellsTest::compareRow() {
    QFETCH(QString, header);
    QFETCH(QString, line);
    QFETCH(QStringList, expected);

    SquadListFixture f;
    const QStringList all = f.refresh({header, line});
    QCOMPARE(cellsOf(all, 1, 5), expected);
}

void ResultCellsTest::sportResults_data() {
    addColumns();
    const QString sportFull = fullScore(QStringLiteral("Sport"));
    const QString sportTenths = tenths(QStringLiteral("Sport"));

    QTest::newRow("full score: 100 red, 99 and 100,5 black, 60 shots hide the 40 total, 600 red")
        << sportFull << sport("60", "100|99|100,5|98|0|97|0|0|394|600")
        << QStringList{series(1, 5, "100", Red),
                       series(1, 6, "99", Black),
                       series(1, 7, "100.5", Black),
                       series(1, 8, "98", Black),
                       emptySeries(1, 9),
                       series(1, 10, "97", Black),
                       empty(1, 11),
                       total(1, 12, "600", Red)};
    QTest::newRow("full score, 40 shots: 400 red, no 60 total while series 5 and 6 are 0")
        << sportFull << sport("40", "100|100|100|100|0|0|0|0|400|400")
        << QStringList{series(1, 5, "100", Red), series(1, 6, "100", Red),
                       series(1, 7, "100", Red), series(1, 8, "100", Red),
                       emptySeries(1, 9),        emptySeries(1, 10),
                       total(1, 11, "400", Red), empty(1, 12)};
    QTest::newRow("full score, 40 shots: 399 black, a sixth series shows the 60 total, 601 black")
        << sportFull << sport("40", "99|100|100|100|0|95|0|0|399|601")
        << QStringList{series(1, 5, "99", Black),  series(1, 6, "100", Red),  series(1, 7, "100", Red),
                       series(1, 8, "100", Red),   emptySeries(1, 9),         series(1, 10, "95", Black),
                       total(1, 11, "399", Black), total(1, 12, "601", Black)};
    QTest::newRow("tenths at 52: 104 red, 103,9 and 100 black, 416 red, 623,9 black")
        << sportTenths << sport("0", "104|103,9|100|104,5|0|0|0|0|416|623,9")
        << QStringList{series(1, 5, "104", Red),   series(1, 6, "103.9", Black),
                       series(1, 7, "100", Black), series(1, 8, "104.5", Red),
                       emptySeries(1, 9),          emptySeries(1, 10),
                       total(1, 11, "416", Red),   total(1, 12, "623.9", Black)};
    QTest::newRow("tenths at 52: 415,9 black, 624 red")
        << sportTenths << sport("0", "103|103|103|103|104|104|0|0|415,9|624")
        << QStringList{series(1, 5, "103", Black),   series(1, 6, "103", Black), series(1, 7, "103", Black),
                       series(1, 8, "103", Black),   series(1, 9, "104", Red),   series(1, 10, "104", Red),
                       total(1, 11, "415.9", Black), total(1, 12, "624", Red)};
    QTest::newRow("tenths at 52,2: 626,4 reaches the threshold that 12 x 52,2 makes in binary")
        << tenths(QStringLiteral("Sport"), QStringLiteral("52,2"))
        << sport("0", "104,4|104,3|0|0|0|0|0|0|417,6|626,4")
        << QStringList{series(1, 5, "104.4", Red), series(1, 6, "104.3", Black),
                       emptySeries(1, 7),          emptySeries(1, 8),
                       emptySeries(1, 9),          emptySeries(1, 10),
                       total(1, 11, "417.6", Red), total(1, 12, "626.4", Red)};
    QTest::newRow("tenths at 0: every positive result red, a negative one black")
        << tenths(QStringLiteral("Sport"), QStringLiteral("0")) << sport("0", "0,1|1|-3|0|0|0|0|0|1|-2")
        << QStringList{series(1, 5, "0.1", Red), series(1, 6, "1", Red),   series(1, 7, "-3", Black),
                       emptySeries(1, 8),        emptySeries(1, 9),        emptySeries(1, 10),
                       total(1, 11, "1", Red),   total(1, 12, "-2", Black)};
    QTest::newRow("full score: a negative result black")
        << sportFull << sport("40", "-100|0|0|0|0|0|0|0|-400|0")
        << (QStringList{series(1, 5, "-100", Black)} + emptySeriesFrom(6, 10) +
            QStringList{total(1, 11, "-400", Black), empty(1, 12)});

    const QStringList neither = QStringList{series(1, 5, "100", Red)} + emptySeriesFrom(6, 10) +
                                QStringList{total(1, 11, "100", Black), total(1, 12, "100", Black)};
    QTest::newRow("shots 0: both totals shown")
        << sportFull << sport("0", "100|0|0|0|0|0|0|0|100|100") << neither;
    QTest::newRow("shots no number: neither 40 nor 60")
        << sportFull << sport("x", "100|0|0|0|0|0|0|0|100|100") << neither;
    QTest::newRow("shots beyond 16 bits: neither 40 nor 60")
        << sportFull << sport("70000", "100|0|0|0|0|0|0|0|100|100") << neither;
    QTest::newRow("shots 40,4 round to 40")
        << sportFull << sport("40,4", "100|0|0|0|0|0|0|0|100|100")
        << (QStringList{series(1, 5, "100", Red)} + emptySeriesFrom(6, 10) +
            QStringList{total(1, 11, "100", Black), empty(1, 12)});

    QTest::newRow("fields 12 and 13 change nothing")
        << sportFull << sport("60", "0|0|0|0|0|0|999|x|0|0")
        << (emptySeriesFrom(5, 10) + QStringList{empty(1, 11), empty(1, 12)});
    QTest::newRow("an empty field is no result, a text shows as it stands in black")
        << sportFull << sport("0", "|Avbr|0|0|0|0|0|0|Disk|")
        << QStringList{
               emptySeries(1, 5), series(1, 6, "Avbr", Black), emptySeries(1, 7),           emptySeries(1, 8),
               emptySeries(1, 9), emptySeries(1, 10),          total(1, 11, "Disk", Black), empty(1, 12)};
    QTest::newRow("40 shots: a text in series 5 and 6 is shown, and so is the 60 total")
        << sportFull << sport("40", "90|90|90|90|-|-|0|0|360|360")
        << QStringList{series(1, 5, "90", Black),  series(1, 6, "90", Black), series(1, 7, "90", Black),
                       series(1, 8, "90", Black),  series(1, 9, "-", Black),  series(1, 10, "-", Black),
                       total(1, 11, "360", Black), total(1, 12, "360", Black)};
    QTest::newRow("a line that ends early: the results it lacks are empty")
        << sportFull << QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|100|99")
        << (QStringList{series(1, 5, "100", Red), series(1, 6, "99", Black)} + emptySeriesFrom(7, 10) +
            QStringList{empty(1, 11), empty(1, 12)});
}

void ResultCellsTest::sportResults() {
    compareRow();
}

void ResultCellsTest::mixResults_data() {
    addColumns();
    const QString mixFull = fullScore(QStringLiteral("Mix"));
    const QString mixTenths = tenths(QStringLiteral("Mix"));

    QTest::newRow("Sport line, 60 shots: series in 5 to 10, empty series short, 60 total in column 14")
        << mixFull << sport("60", "100|99|0|98|97|96|0|0|394|590") << QStringList{series(1, 5, "100", Red),
                                                                                  series(1, 6, "99", Black),
                                                                                  empty(1, 7),
                                                                                  series(1, 8, "98", Black),
                                                                                  series(1, 9, "97", Black),
                                                                                  series(1, 10, "96", Black),
                                                                                  empty(1, 13),
                                                                                  total(1, 14, "590", Black)};
    QTest::newRow("Sport line, 40 shots: 400 red in column 13, column 14 empty while series 5 and 6 are 0")
        << mixFull << sport("40", "100|100|100|100|0|0|0|0|400|400")
        << QStringList{series(1, 5, "100", Red),
                       series(1, 6, "100", Red),
                       series(1, 7, "100", Red),
                       series(1, 8, "100", Red),
                       empty(1, 9),
                       empty(1, 10),
                       total(1, 13, "400", Red),
                       empty(1, 14)};
    QTest::newRow("Sport line, tenths at 52: 104 red, 103,9 black, 416 red, 623,9 black")
        << mixTenths << sport("0", "104|103,9|0|0|0|0|0|0|416|623,9")
        << (QStringList{series(1, 5, "104", Red), series(1, 6, "103.9", Black)} + emptyFrom(7, 10) +
            QStringList{total(1, 13, "416", Red), total(1, 14, "623.9", Black)});
    QTest::newRow("Nat line: eight series and the total in column 13, column 14 untouched")
        << mixFull << nat("50|49|48|47|46|45|44|50|379|999")
        << QStringList{series(1, 5, "50", Red),    series(1, 6, "49", Black), series(1, 7, "48", Black),
                       series(1, 8, "47", Black),  series(1, 9, "46", Black), series(1, 10, "45", Black),
                       series(1, 11, "44", Black), series(1, 12, "50", Red),  total(1, 13, "379", Black)};
    QTest::newRow("another row type: no result cells")
        << mixFull
        << line(QStringLiteral("sport"), QStringLiteral("60"), QStringLiteral("100|100|0|0|0|0|0|0|0|200"))
        << QStringList{};
}

void ResultCellsTest::mixResults() {
    compareRow();
}

void ResultCellsTest::nationalResults_data() {
    addColumns();
    const QString natFull = fullScore(QStringLiteral("Nat"));
    const QString natTenths = tenths(QStringLiteral("Nat"));

    QTest::newRow("full score: 50 red, 49 and 50,5 black, 400 red")
        << natFull << nat("50|49|50,5|0|50|50|50|50|400|0")
        << QStringList{series(1, 5, "50", Red),     series(1, 6, "49", Black),
                       series(1, 7, "50.5", Black), empty(1, 8),
                       series(1, 9, "50", Red),     series(1, 10, "50", Red),
                       series(1, 11, "50", Red),    series(1, 12, "50", Red),
                       total(1, 13, "400", Red)};
    QTest::newRow("full score: 399 black") << natFull << nat("0|0|0|0|0|0|0|0|399|0")
                                           << (emptyFrom(5, 12) + QStringList{total(1, 13, "399", Black)});
    QTest::newRow("full score: 400,5 black")
        << natFull << nat("0|0|0|0|0|0|0|0|400,5|0")
        << (emptyFrom(5, 12) + QStringList{total(1, 13, "400.5", Black)});
    QTest::newRow("tenths at 52: 52 red, 51,9 and 50 black, 416 red")
        << natTenths << nat("52|51,9|50|0|0|0|0|0|416|0")
        << (QStringList{series(1, 5, "52", Red), series(1, 6, "51.9", Black), series(1, 7, "50", Black)} +
            emptyFrom(8, 12) + QStringList{total(1, 13, "416", Red)});
    QTest::newRow("tenths at 52: 415,9 black")
        << natTenths << nat("0|0|0|0|0|0|0|0|415,9|0")
        << (emptyFrom(5, 12) + QStringList{total(1, 13, "415.9", Black)});
    QTest::newRow("tenths at 52: 400 black") << natTenths << nat("0|0|0|0|0|0|0|0|400|0")
                                             << (emptyFrom(5, 12) + QStringList{total(1, 13, "400", Black)});
    QTest::newRow("tenths at 52,2: 417,6 reaches the threshold that 8 x 52,2 makes")
        << tenths(QStringLiteral("Nat"), QStringLiteral("52,2")) << nat("52,2|0|0|0|0|0|0|0|417,6|0")
        << (QStringList{series(1, 5, "52.2", Red)} + emptyFrom(6, 12) +
            QStringList{total(1, 13, "417.6", Red)});
    QTest::newRow("tenths at 0: every positive result red, a negative one black")
        << tenths(QStringLiteral("Nat"), QStringLiteral("0")) << nat("1|-1|0|0|0|0|0|0|0,5|0")
        << (QStringList{series(1, 5, "1", Red), series(1, 6, "-1", Black)} + emptyFrom(7, 12) +
            QStringList{total(1, 13, "0.5", Red)});
    QTest::newRow("full score: a negative result black")
        << natFull << nat("-50|0|0|0|0|0|0|0|-400|0")
        << (QStringList{series(1, 5, "-50", Black)} + emptyFrom(6, 12) +
            QStringList{total(1, 13, "-400", Black)});
    QTest::newRow("total 0: empty whatever the series hold")
        << natFull << nat("50|50|50|50|50|50|50|50|0|0")
        << QStringList{series(1, 5, "50", Red),  series(1, 6, "50", Red),  series(1, 7, "50", Red),
                       series(1, 8, "50", Red),  series(1, 9, "50", Red),  series(1, 10, "50", Red),
                       series(1, 11, "50", Red), series(1, 12, "50", Red), empty(1, 13)};
    QTest::newRow("fields 5 and 15 change nothing")
        << natFull
        << line(QStringLiteral("Nat"), QStringLiteral("x"), QStringLiteral("0|0|0|0|0|0|0|0|0|999"))
        << emptyFrom(5, 13);
    QTest::newRow("an empty field is no result, a text shows as it stands in black")
        << natFull << nat("|Avbr|0|0|0|0|0|0|Disk")
        << (QStringList{empty(1, 5), series(1, 6, "Avbr", Black)} + emptyFrom(7, 12) +
            QStringList{total(1, 13, "Disk", Black)});
}

void ResultCellsTest::nationalResults() {
    compareRow();
}

QTEST_GUILESS_MAIN(ResultCellsTest)
#include "test_result_cells.moc"
