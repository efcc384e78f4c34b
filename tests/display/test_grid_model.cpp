// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_model.h"
#include "platform/number_conversion.h"
#include "platform/text_fitting.h"

#include <QAbstractItemModelTester>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <utility>

// The grid's cells as a table model: what each write leaves in the data roles, numbers in the
// regional form, and writes outside the grid.
class GridModelTest : public QObject {
    Q_OBJECT

private slots:
    void numbersInRegionalForm_data();
    void numbersInRegionalForm();
    void writesSetTheCellsLook();
    void shortWriteKeepsTheLook();
    void writesOutsideTheGridChangeNothing();
    void clearKeepsOrDropsColumns();
    void narrowsNumbersAndTitlesThatWouldNotFit();
    void drawnAtAScaleFitsToTheShownWidths();
    void textNeedIsTheWidthThatNarrowsNothing();
    void marksWhatAWriteChanged_data();
    void marksWhatAWriteChanged();
    void marksEndByTheirOwnMarkAndShowOnlyWhereShown();
    void anUpdatesMarksEndAsOneChangeAColumn();
    void narrowsAsLittleAsNeeded_data();
    void narrowsAsLittleAsNeeded();
    void writesThatChangeNothingTellNothing_data();
    void writesThatChangeNothingTellNothing();
    void heldChangesAreToldPerRunOfRows();
    void heldChangesLeaveOutColumnsNoRowChanged_data();
    void heldChangesLeaveOutColumnsNoRowChanged();
    void heldRowHeightsAreToldOnce();
    void refilledListShowsTheOldUntilReleased_data();
    void refilledListShowsTheOldUntilReleased();
    void textNeedFollowsTheTexts_data();
    void textNeedFollowsTheTexts();
};

namespace {

const QFont Normal(QStringLiteral("MS Sans Serif"), 12);
const QFont Bold(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);

QVariant role(const GridModel& model, int row, int column, int r) {
    return model.data(model.index(row - 1, column - 1), r);
}

// Three columns, as a layout adds them, and rows.
void layOut(GridModel& model, int rows) {
    model.AddColumn({QStringLiteral("Bana"), QStringLiteral("Bana"), std::nullopt, 32});
    model.AddColumn({std::nullopt, QStringLiteral("1"), Grid::AlignRight, 35});
    model.AddColumn({std::nullopt, QStringLiteral("40"), Grid::AlignCentre, 50});
    for (int i = 0; i < rows; ++i) {
        model.AddRow();
    }
}

} // namespace

void GridModelTest::numbersInRegionalForm_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("whole number without decimals") << 585.0 << "585";
    QTest::newRow("decimal comma") << 104.3 << "104,3";
    QTest::newRow("no trailing zeros") << 100.50 << "100,5";
    QTest::newRow("no binary noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("no digit grouping") << 1000.25 << "1000,25";
    QTest::newRow("regional minus sign") << -3.5 << QStringLiteral("\u22123,5");
}

void GridModelTest::numbersInRegionalForm() {
    QFETCH(double, value);
    QFETCH(QString, shown);

    GridModel model;
    layOut(model, 1);
    model.SetCell(1, 2, value, Grid::AlignCentre, Grid::Black, Normal);
    QCOMPARE(model.CellText(1, 2), shown);
    QCOMPARE(role(model, 1, 2, Qt::DisplayRole).toString(), shown);
}

void GridModelTest::writesSetTheCellsLook() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 2);
    QFont bold = Normal;
    bold.setBold(true);

    model.SetCell(1, 1, QStringLiteral("1"), 0x40020, Grid::Default, Normal);
    model.SetCell(1, 2, 104.0, Grid::AlignCentre, Grid::Red, Normal);
    model.SetCell(1, 3, 416.0, Grid::AlignRight, Grid::Black, bold);
    model.SetCell(2, 3, 1.0, Grid::AlignRight, 0xFF0000, bold);

    QCOMPARE(role(model, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!role(model, 1, 1, Qt::ForegroundRole).isValid());
    QCOMPARE(role(model, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(role(model, 1, 2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(role(model, 1, 3, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(role(model, 1, 3, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    QCOMPARE(role(model, 1, 3, Qt::FontRole).value<QFont>(), bold);
    // Colours are numbers as 0xBBGGRR.
    QCOMPARE(role(model, 2, 3, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    // A cell never written: empty, aligned as its column, in the grid's colour and font.
    QCOMPARE(model.CellText(2, 2), QString());
    QCOMPARE(role(model, 2, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QVERIFY(!role(model, 2, 2, Qt::FontRole).isValid());

    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Bana"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
    model.setRowHeight(2, 24);
    QCOMPARE(model.rowHeight(2), std::optional<int>(24));
    QCOMPARE(model.headerData(1, Qt::Vertical, Qt::SizeHintRole).toSize().height(), 24);
}

void GridModelTest::shortWriteKeepsTheLook() {
    GridModel model;
    layOut(model, 1);
    model.SetCell(1, 2, 100.0, Grid::AlignCentre, Grid::Red, Normal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.SetCell(1, 2, QString());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.CellText(1, 2), QString());
    QCOMPARE(role(model, 1, 2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(role(model, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
}

void GridModelTest::writesOutsideTheGridChangeNothing() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Rows but no columns yet, as a fill finds a window that has no layout.
    model.AddRow();
    model.SetCell(1, 1, QStringLiteral("1"), 0x40020, Grid::Default, Normal);
    model.SetCell(1, 2, QString());
    QCOMPARE(model.CellText(1, 1), QString());

    layOut(model, 0);
    model.SetCell(2, 1, QStringLiteral("2"));
    model.SetCell(1, 4, 98.0, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(0, 1, QStringLiteral("0"));
    model.setRowHeight(3, 20);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.CellText(2, 1), QString());
    QCOMPARE(model.rowHeight(3), std::nullopt);
    QCOMPARE(model.RowCount(), 1);
}

void GridModelTest::clearKeepsOrDropsColumns() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 3);
    model.SetCell(3, 1, QStringLiteral("3"));

    model.Clear(false);
    QCOMPARE(model.RowCount(), 0);
    QCOMPARE(model.ColumnCount(), 3);
    model.AddRow();
    QCOMPARE(model.CellText(1, 1), QString());

    model.Clear(true);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
}

void GridModelTest::narrowsNumbersAndTitlesThatWouldNotFit() {
    // Cells lose 7 pixels of their width to margins and grid line, titles 8: at 12 points a
    // decimal series is wider than its 35 pixels, and the title "Bana" than its 32.
    GridModel model;
    model.setTextRoom(7, 8, Normal);
    layOut(model, 1);
    model.SetCell(1, 1, QStringLiteral("Karl-Johan Wallenius-Frankenberg"), 0x40020, Grid::Default, Normal);
    model.SetCell(1, 2, 104.3, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(1, 3, 98.0, Grid::AlignRight, Grid::Black, Normal);

    const QFont series = role(model, 1, 2, Qt::FontRole).value<QFont>();
    QVERIFY(series.stretch() < 100);
    QVERIFY(QFontMetricsF(series).horizontalAdvance(QStringLiteral("104,3")) <
            QFontMetricsF(Normal).horizontalAdvance(QStringLiteral("104,3")));
    QCOMPARE(series.family(), Normal.family());
    QCOMPARE(series.pointSize(), 12);
    // A number that fits and a name (which ends in an ellipsis instead) keep their fonts.
    QCOMPARE(role(model, 1, 3, Qt::FontRole).value<QFont>(), Normal);
    QCOMPARE(role(model, 1, 1, Qt::FontRole).value<QFont>(), Normal);
    QVERIFY(model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().stretch() < 100);
    QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
}

void GridModelTest::drawnAtAScaleFitsToTheShownWidths() {
    GridModel model;
    model.setTextRoom(7, 8, Normal);
    layOut(model, 1);
    model.SetCell(1, 1, QStringLiteral("1"), 0x40020, Grid::Default, Normal);
    model.SetCell(1, 2, 104.3, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(1, 3, 98.0, Grid::AlignRight, Grid::Black, Bold);
    const QFont narrowedAtTheLayout = role(model, 1, 2, Qt::FontRole).value<QFont>();

    // Twice the size, and room enough for the series: its own font, twice as large, not narrowed.
    model.setShownScale(2.0, {64, 120, 100});
    const auto font = [&](int column) {
        return role(model, 1, column, Qt::FontRole).value<QFont>();
    };
    QCOMPARE(font(1).pointSizeF(), 24.0);
    QCOMPARE(font(2).pointSizeF(), 24.0);
    QVERIFY(font(2).stretch() == 0 || font(2).stretch() == 100);
    QCOMPARE(font(2).family(), Normal.family());
    QCOMPARE(font(3).pointSizeF(), 24.0);
    QVERIFY(font(3).bold());
    QCOMPARE(model.CellText(1, 2), QStringLiteral("104,3"));
    // "Bana" at 24 points is wider than 64 pixels.
    const QFont title = model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>();
    QCOMPARE(title.pointSizeF(), 24.0);
    QVERIFY(title.stretch() < 100);
    // The widths and fonts the layout added hold again at its own scale.
    model.setShownScale(1.0, {});
    QCOMPARE(font(2), narrowedAtTheLayout);
    QCOMPARE(font(3), Bold);
    QCOMPARE(font(1), Normal);
}

void GridModelTest::textNeedIsTheWidthThatNarrowsNothing() {
    GridModel model;
    model.setTextRoom(7, 8, Normal);
    layOut(model, 3);
    const double factor = 2.5;
    const int titleOnly = model.textNeed(1, factor);
    model.SetCell(1, 1, QStringLiteral("Karl-Johan Wallenius-Frankenberg"), 0x40020, Grid::Default, Normal);
    model.SetCell(1, 2, 98.0, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(2, 2, 104.9, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(3, 3, 624.2, Grid::AlignRight, Grid::Red, Bold);

    const std::vector<int> needs{model.textNeed(1, factor), model.textNeed(2, factor),
                                 model.textNeed(3, factor)};
    const auto narrowed = [&](const std::vector<int>& widths) {
        model.setShownScale(factor, widths);
        QStringList found;
        for (int column = 1; column <= 3; ++column) {
            if (model.headerData(column - 1, Qt::Horizontal, Qt::FontRole).isValid()) {
                found << QStringLiteral("title %1").arg(column);
            }
            for (int row = 1; row <= 3; ++row) {
                const QFont font = role(model, row, column, Qt::FontRole).value<QFont>();
                if (font.stretch() != 0 && font.stretch() != 100) {
                    found << model.CellText(row, column);
                }
            }
        }
        return found;
    };
    // A name needs no more than its title: it ends in an ellipsis instead of being narrowed.
    QCOMPARE(needs[0], titleOnly);
    QCOMPARE(narrowed(needs), QStringList());
    // A pixel less and the widest number or the title is narrowed.
    QCOMPARE(narrowed({needs[0] - 1, needs[1], needs[2]}), QStringList{"title 1"});
    QCOMPARE(narrowed({needs[0], needs[1] - 1, needs[2]}), QStringList{"104,9"});
    QCOMPARE(narrowed({needs[0], needs[1], needs[2] - 1}), QStringList{"624,2"});
}

void GridModelTest::marksWhatAWriteChanged_data() {
    QTest::addColumn<bool>("marking");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("after");
    QTest::addColumn<bool>("marked");

    QTest::newRow("a new result") << true << QVariant(101.8) << QVariant(102.4) << true;
    QTest::newRow("the same result again") << true << QVariant(101.8) << QVariant(101.8) << false;
    QTest::newRow("a number written as the text it showed")
        << true << QVariant(98.0) << QVariant("98") << false;
    QTest::newRow("a first result in an empty cell") << true << QVariant("") << QVariant(98.0) << true;
    QTest::newRow("a result taken away") << true << QVariant(98.0) << QVariant("") << true;
    QTest::newRow("a new name") << true << QVariant("Anna Ek") << QVariant("Bo Ek") << true;
    QTest::newRow("a new result while not marking") << false << QVariant(98.0) << QVariant(99.0) << false;
}

void GridModelTest::marksWhatAWriteChanged() {
    QFETCH(bool, marking);
    QFETCH(QVariant, before);
    QFETCH(QVariant, after);
    QFETCH(bool, marked);

    const auto value = [](const QVariant& v) -> Grid::Value {
        if (v.typeId() == QMetaType::Double) {
            return v.toDouble();
        }
        return v.toString();
    };
    GridModel model;
    layOut(model, 1);
    model.SetCell(1, 2, value(before), Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(1, 3, value(before));
    model.setChangeMark(marking ? 7 : 0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Both forms of the write mark alike.
    model.SetCell(1, 2, value(after), Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(1, 3, value(after));
    QCOMPARE(model.changeMark(1, 2), marked ? 7 : 0);
    QCOMPARE(model.changeMark(1, 3), marked ? 7 : 0);
    QCOMPARE(model.changeMark(1, 1), 0);
    // A cell that took a mark is told, so that views draw its background.
    if (marked) {
        QCOMPARE(changed.size(), 2);
    }
}

void GridModelTest::marksEndByTheirOwnMarkAndShowOnlyWhereShown() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 2);
    model.SetCell(1, 2, 104.0, Grid::AlignCentre, Grid::Red, Normal);
    model.SetCell(2, 2, 98.0, Grid::AlignCentre, Grid::Black, Normal);

    model.setChangeMark(1);
    model.SetCell(1, 2, 105.0, Grid::AlignCentre, Grid::Red, Normal);
    // A row added while marking is new, not changed.
    model.AddRow();
    model.SetCell(3, 2, 99.0, Grid::AlignCentre, Grid::Black, Normal);
    model.setChangeMark(2);
    model.SetCell(2, 2, 99.0, Grid::AlignCentre, Grid::Black, Normal);
    model.setChangeMark(0);
    model.SetCell(1, 3, 400.0, Grid::AlignRight, Grid::Black, Normal);
    QCOMPARE((QList<int>{model.changeMark(1, 2), model.changeMark(2, 2), model.changeMark(3, 2),
                         model.changeMark(1, 3)}),
             (QList<int>{1, 2, 0, 0}));

    const auto background = [&](int row, int column) {
        return role(model, row, column, Qt::BackgroundRole);
    };
    QVERIFY(!background(1, 2).isValid());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setMarksShown(true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(background(1, 2).value<QColor>(), GridModel::MarkBackground);
    QCOMPARE(background(2, 2).value<QColor>(), GridModel::MarkBackground);
    QVERIFY(!background(3, 2).isValid());
    QVERIFY(!background(1, 3).isValid());
    // The mark leaves the result's red as it is.
    QCOMPARE(role(model, 1, 2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    changed.clear();
    model.clearChangeMark(1);
    QCOMPARE(changed.size(), 1);
    QVERIFY(!background(1, 2).isValid());
    QCOMPARE(background(2, 2).value<QColor>(), GridModel::MarkBackground);
    model.clearChangeMark(2);
    QVERIFY(!background(2, 2).isValid());
}

void GridModelTest::anUpdatesMarksEndAsOneChangeAColumn() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 3);
    model.AddColumn({std::nullopt, QStringLiteral("60"), Grid::AlignCentre, 50});
    model.setMarksShown(true);
    // The last series and the total of every lane change; the total between them does not.
    model.setChangeMark(1);
    for (int row = 1; row <= 3; ++row) {
        model.SetCell(row, 2, 100.0 + row, Grid::AlignRight, Grid::Black, Normal);
        model.SetCell(row, 4, 600.0 + row, Grid::AlignCentre, Grid::Black, Bold);
    }
    model.setChangeMark(0);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.clearChangeMark(1);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(2, 1));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(0, 3));
    QCOMPARE(changed.at(1).at(1).toModelIndex(), model.index(2, 3));
    QVERIFY(!role(model, 2, 4, Qt::BackgroundRole).isValid());

    // A mark that ends while changes are held is told with them, when they are released.
    model.setChangeMark(2);
    model.SetCell(2, 3, 400.0, Grid::AlignCentre, Grid::Black, Bold);
    model.setChangeMark(0);
    changed.clear();
    model.holdChanges();
    model.clearChangeMark(2);
    QCOMPARE(changed.size(), 0);
    model.releaseChanges();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 2));
}

void GridModelTest::narrowsAsLittleAsNeeded_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("room");

    QTest::newRow("decimal series") << "104,3" << false << 28;
    QTest::newRow("whole series just too wide") << "100" << false << 24;
    QTest::newRow("bold total") << "624,2" << true << 43;
    QTest::newRow("long total barely narrowed") << "1043,5" << true << 48;
    QTest::newRow("too wide even at the narrowest") << "104,35" << false << 16;
}

void GridModelTest::narrowsAsLittleAsNeeded() {
    QFETCH(QString, text);
    QFETCH(bool, bold);
    QFETCH(int, room);

    QFont font = Normal;
    font.setBold(bold);
    GridModel model;
    model.setTextRoom(0, 0, Normal);
    model.AddColumn({std::nullopt, QStringLiteral("1"), Grid::AlignRight, room});
    model.AddRow();
    model.SetCell(1, 1, textToNumber(text).value(), Grid::AlignRight, Grid::Black, font);

    const QFont shown = role(model, 1, 1, Qt::FontRole).value<QFont>();
    QCOMPARE(shown.bold(), bold);
    auto widthAt = [&](int stretch) {
        QFont at = font;
        at.setStretch(stretch);
        return QFontMetricsF(at).horizontalAdvance(text);
    };
    QVERIFY(widthAt(100) > room - 0.5);
    // The widest stretch that fits, or the narrowest one allowed when none does.
    if (shown.stretch() > TextFitting::NarrowestStretch) {
        QVERIFY(widthAt(shown.stretch()) <= room - 0.5);
    } else {
        QCOMPARE(shown.stretch(), TextFitting::NarrowestStretch);
    }
    for (int wider = shown.stretch() + 1; wider <= 100; ++wider) {
        QVERIFY2(widthAt(wider) > room - 0.5, qPrintable(QString::number(wider)));
    }
}

void GridModelTest::writesThatChangeNothingTellNothing_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("shortWrite");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("shown");

    // The cell holds 104,3 in black, regular, centred.
    QTest::newRow("same number and look") << QVariant(104.3) << Grid::Black << false << false << 0 << "104,3";
    QTest::newRow("same number, short write")
        << QVariant(104.3) << Grid::Black << false << true << 0 << "104,3";
    QTest::newRow("other number") << QVariant(104.4) << Grid::Black << false << false << 1 << "104,4";
    QTest::newRow("same number, red") << QVariant(104.3) << Grid::Red << false << false << 1 << "104,3";
    QTest::newRow("same number, bold") << QVariant(104.3) << Grid::Black << true << false << 1 << "104,3";
    QTest::newRow("the number's text instead of the number")
        << QVariant(QStringLiteral("104,3")) << Grid::Black << false << false << 1 << "104,3";
}

void GridModelTest::writesThatChangeNothingTellNothing() {
    QFETCH(QVariant, value);
    QFETCH(int, colour);
    QFETCH(bool, bold);
    QFETCH(bool, shortWrite);
    QFETCH(int, changes);
    QFETCH(QString, shown);

    GridModel model;
    model.setTextRoom(7, 8, Normal);
    layOut(model, 1);
    model.SetCell(1, 2, 104.3, Grid::AlignCentre, Grid::Black, Normal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    const Grid::Value written =
        value.typeId() == QMetaType::Double ? Grid::Value(value.toDouble()) : Grid::Value(value.toString());
    QFont font = Normal;
    font.setBold(bold);
    if (shortWrite) {
        model.SetCell(1, 2, written);
    } else {
        model.SetCell(1, 2, written, Grid::AlignCentre, colour, font);
    }
    QCOMPARE(changed.size(), changes);
    QCOMPARE(model.CellText(1, 2), shown);
    // A text is never narrowed, a number in this column always.
    QCOMPARE(role(model, 1, 2, Qt::FontRole).value<QFont>() != font, value.typeId() == QMetaType::Double);
}

void GridModelTest::heldChangesAreToldPerRunOfRows() {
    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 5);
    model.SetCell(5, 1, QStringLiteral("5"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    model.holdChanges();
    model.SetCell(1, 2, 98.0, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(2, 3, 416.0, Grid::AlignRight, Grid::Black, Normal);
    model.SetCell(2, 2, 97.0, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(4, 1, QStringLiteral("4"));
    model.SetCell(5, 1, QStringLiteral("5"));
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.CellText(2, 3), QStringLiteral("416"));

    model.releaseChanges();
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 2));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(3, 0));
    QCOMPARE(changed.at(1).at(1).toModelIndex(), model.index(3, 0));

    // Rows added while held are told as one insertion; the grid's own operations see them at once.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.holdChanges();
    model.AddRow();
    model.AddRow();
    model.SetCell(7, 1, QStringLiteral("7"));
    QCOMPARE(model.RowCount(), 7);
    QCOMPARE(model.CellText(7, 1), QStringLiteral("7"));
    QCOMPARE(inserted.size(), 0);
    model.releaseChanges();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 5);
    QCOMPARE(inserted.at(0).at(2).toInt(), 6);
    QCOMPARE(changed.size(), 3);

    // Released, each write is told at once again; rows cleared while held are not told at all.
    model.SetCell(3, 3, 1.0, Grid::AlignRight, Grid::Black, Normal);
    QCOMPARE(changed.size(), 4);
    model.holdChanges();
    model.SetCell(3, 3, 2.0, Grid::AlignRight, Grid::Black, Normal);
    model.AddRow();
    model.Clear(false);
    model.releaseChanges();
    QCOMPARE(changed.size(), 4);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 0);
}

// A written cell as (row, column) from 1; a change told as its first and last (row, column) from 0.
using CellAt = std::pair<int, int>;
using Told = std::pair<CellAt, CellAt>;

void GridModelTest::heldChangesLeaveOutColumnsNoRowChanged_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<CellAt>>("writes");
    QTest::addColumn<QList<Told>>("told");

    // An update in place of a Sport list: the last series and the 60-shot total change, the
    // 40-shot total between them does not.
    QTest::newRow("series and total, the total between as it was")
        << 12 << QList<CellAt>{{1, 10}, {1, 12}, {2, 10}, {2, 12}, {3, 10}, {3, 12}}
        << QList<Told>{{{0, 9}, {2, 9}}, {{0, 11}, {2, 11}}};
    QTest::newRow("neighbouring columns are one change")
        << 12 << QList<CellAt>{{1, 2}, {1, 3}, {2, 3}} << QList<Told>{{{0, 1}, {1, 2}}};
    // A column that one row of the run changed is told for the whole run.
    QTest::newRow("a column changed in one row of the run")
        << 12 << QList<CellAt>{{1, 2}, {2, 4}} << QList<Told>{{{0, 1}, {1, 1}}, {{0, 3}, {1, 3}}};
    QTest::newRow("each run of rows on its own")
        << 12 << QList<CellAt>{{1, 2}, {1, 5}, {3, 4}}
        << QList<Told>{{{0, 1}, {0, 1}}, {{0, 4}, {0, 4}}, {{2, 3}, {2, 3}}};
    // Beyond the 63rd column the columns are told together, up to the last.
    QTest::newRow("a grid of many columns")
        << 70 << QList<CellAt>{{1, 2}, {1, 63}, {1, 66}} << QList<Told>{{{0, 1}, {0, 1}}, {{0, 62}, {0, 69}}};
}

void GridModelTest::heldChangesLeaveOutColumnsNoRowChanged() {
    QFETCH(int, columns);
    QFETCH(QList<CellAt>, writes);
    QFETCH(QList<Told>, told);

    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int column = 1; column <= columns; ++column) {
        model.AddColumn({std::nullopt, QString::number(column), Grid::AlignRight, 35});
    }
    for (int row = 0; row < 3; ++row) {
        model.AddRow();
    }
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.holdChanges();
    for (const auto& [row, column] : writes) {
        model.SetCell(row, column, 100.0 + column, Grid::AlignRight, Grid::Black, Normal);
    }
    QCOMPARE(changed.size(), 0);
    model.releaseChanges();

    QList<Told> actual;
    for (const QList<QVariant>& change : changed) {
        const QModelIndex first = change.at(0).toModelIndex();
        const QModelIndex last = change.at(1).toModelIndex();
        actual.append({{first.row(), first.column()}, {last.row(), last.column()}});
    }
    QCOMPARE(actual, told);
    // Nothing gathered is told twice.
    changed.clear();
    model.holdChanges();
    model.releaseChanges();
    QCOMPARE(changed.size(), 0);
}

void GridModelTest::heldRowHeightsAreToldOnce() {
    GridModel model;
    layOut(model, 5);
    model.setRowHeight(3, 24);
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);

    model.setRowHeight(3, 24);
    QCOMPARE(changed.size(), 0);
    model.holdChanges();
    model.setRowHeight(4, 20);
    model.setRowHeight(2, 20);
    model.setRowHeight(3, 24);
    QCOMPARE(changed.size(), 0);
    model.releaseChanges();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
    QCOMPARE(changed.at(0).at(1).toInt(), 1);
    QCOMPARE(changed.at(0).at(2).toInt(), 3);
    QCOMPARE(model.headerData(3, Qt::Vertical, Qt::SizeHintRole).toSize().height(), 20);
}

namespace {

// A list of three lanes: its lane numbers, a series and a total.
void fillLane(GridModel& model, int row, double series, double total) {
    model.SetCell(row, 1, QString::number(row), Grid::AlignLeft, Grid::Default, Normal);
    model.SetCell(row, 2, series, Grid::AlignCentre, Grid::Black, Normal);
    model.SetCell(row, 3, total, Grid::AlignRight, Grid::Red, Bold);
}

QStringList shownTexts(const GridModel& model) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            texts << model.data(model.index(row, column), Qt::DisplayRole).toString();
        }
        texts << QString::number(model.headerData(row, Qt::Vertical, Qt::SizeHintRole).toSize().height());
    }
    return texts;
}

} // namespace

void GridModelTest::refilledListShowsTheOldUntilReleased_data() {
    QTest::addColumn<int>("refill");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<int>>("changedRows"); // (from 0) the rows told as changed, per run

    const QStringList same{"1", "98", "416", "24", "2", "97", "415", "24", "3", "96", "414", "24"};
    QStringList otherSecond = same;
    otherSecond[5] = "99";
    QStringList lateFirst = same;
    lateFirst[2] = "500";
    QStringList higherThird = same;
    higherThird[11] = "30";
    // 0: the same list; 1: the second lane's series differs; 2: the first lane's total written
    // again after the other lanes; 3: the list cleared twice, the second time filled as before;
    // 4: the third lane higher; 5: only two lanes.
    QTest::newRow("the same list") << 0 << same << QList<int>{};
    QTest::newRow("one series differs") << 1 << otherSecond << QList<int>{1};
    QTest::newRow("a late write to a filled lane") << 2 << lateFirst << QList<int>{0};
    QTest::newRow("cleared twice") << 3 << same << QList<int>{};
    QTest::newRow("a lane higher") << 4 << higherThird << QList<int>{};
    QTest::newRow("a lane fewer") << 5 << same.mid(0, 8) << QList<int>{};
}

void GridModelTest::refilledListShowsTheOldUntilReleased() {
    QFETCH(int, refill);
    QFETCH(QStringList, after);
    QFETCH(QList<int>, changedRows);

    GridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    layOut(model, 3);
    for (int row = 1; row <= 3; ++row) {
        model.setRowHeight(row, 24);
        fillLane(model, row, 99.0 - row, 417.0 - row);
    }
    const QStringList before = shownTexts(model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy heights(&model, &QAbstractItemModel::headerDataChanged);

    model.holdChanges();
    model.Clear(false);
    const int lanes = refill == 5 ? 2 : 3;
    for (int row = 1; row <= lanes; ++row) {
        model.AddRow();
        model.setRowHeight(row, refill == 4 && row == 3 ? 30 : 24);
        fillLane(model, row, refill == 1 && row == 2 ? 99.0 : 99.0 - row, 417.0 - row);
        if (refill == 3 && row == 2) {
            model.Clear(false);
            for (int again = 1; again <= 2; ++again) {
                model.AddRow();
                model.setRowHeight(again, 24);
                model.SetCell(again, 2, 50.0, Grid::AlignCentre, Grid::Black, Normal);
                fillLane(model, again, 99.0 - again, 417.0 - again);
            }
        }
    }
    if (refill == 2) {
        model.SetCell(1, 3, 500.0, Grid::AlignRight, Grid::Red, Bold);
    }
    // The grid's own operations see the new list, views the old one.
    QCOMPARE(model.RowCount(), lanes);
    QCOMPARE(model.CellText(1, 3), refill == 2 ? QStringLiteral("500") : QStringLiteral("416"));
    QCOMPARE(shownTexts(model), before);
    QCOMPARE(changed.size(), 0);

    model.releaseChanges();
    QCOMPARE(shownTexts(model), after);
    QList<int> told;
    for (const QList<QVariant>& change : changed) {
        told << change.at(0).toModelIndex().row();
        // One cell of a lane changed, no more.
        QCOMPARE(change.at(0).toModelIndex(), change.at(1).toModelIndex());
    }
    QCOMPARE(told, changedRows);
    QCOMPARE(heights.size(), refill == 4 ? 1 : 0);
}

void GridModelTest::textNeedFollowsTheTexts_data() {
    QTest::addColumn<bool>("refilled"); // the list cleared and filled again, not written in place
    QTest::addColumn<double>("total");  // the first lane's new total
    QTest::addColumn<int>("growth");    // the column's need: -1 less, 0 the same, 1 more

    QTest::newRow("in place, the same") << false << 416.0 << 0;
    QTest::newRow("in place, wider") << false << 4160.5 << 1;
    QTest::newRow("in place, narrower") << false << 4.0 << -1;
    QTest::newRow("refilled, the same") << true << 416.0 << 0;
    QTest::newRow("refilled, wider") << true << 4160.5 << 1;
    QTest::newRow("refilled, narrower") << true << 4.0 << -1;
}

void GridModelTest::textNeedFollowsTheTexts() {
    QFETCH(bool, refilled);
    QFETCH(double, total);
    QFETCH(int, growth);

    GridModel model;
    model.setTextRoom(7, 8, Normal);
    layOut(model, 3);
    // The title "40" is narrower than any total, so that the totals make the column's need.
    fillLane(model, 1, 98.0, 4160.0);
    fillLane(model, 2, 97.0, 415.0);
    fillLane(model, 3, 96.0, 414.0);
    const double factor = 1.5;
    const int before = model.textNeed(3, factor);
    const int nameBefore = model.wholeWidth(1, factor);
    QCOMPARE(model.textNeed(3, factor), before);

    model.holdChanges();
    if (refilled) {
        model.Clear(false);
        for (int row = 1; row <= 3; ++row) {
            model.AddRow();
        }
        fillLane(model, 2, 97.0, 415.0);
        fillLane(model, 3, 96.0, 414.0);
    }
    fillLane(model, 1, 98.0, total == 416.0 ? 4160.0 : total);
    model.releaseChanges();

    const int after = model.textNeed(3, factor);
    QCOMPARE(after > before ? 1 : after < before ? -1 : 0, growth);
    QCOMPARE(model.wholeWidth(1, factor), nameBefore);
    // As measured anew by a model that never had the old texts.
    GridModel fresh;
    fresh.setTextRoom(7, 8, Normal);
    layOut(fresh, 3);
    fillLane(fresh, 1, 98.0, total == 416.0 ? 4160.0 : total);
    fillLane(fresh, 2, 97.0, 415.0);
    fillLane(fresh, 3, 96.0, 414.0);
    QCOMPARE(after, fresh.textNeed(3, factor));
}

QTEST_MAIN(GridModelTest)
#include "test_grid_model.moc"
