// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/grid_model.h"
#include "platform/grid_view.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

// What the grid draws again after a refresh: only the cells that changed when the rows and
// columns stay, the whole grid when they change, and nothing while drawing is off.
class GridViewTest : public QObject {
    Q_OBJECT

private slots:
    void repaintsOnlyWhatChanged_data();
    void repaintsOnlyWhatChanged();
    void drawsNothingWhileRowsChange();
    void rebuiltListRedrawsWhatDiffers_data();
    void rebuiltListRedrawsWhatDiffers();
    void rebuiltListStartsAtItsTop();
    void marksEndDrawnOnlyWhereShown_data();
    void marksEndDrawnOnlyWhereShown();
};

namespace {

const QFont Normal(QStringLiteral("MS Sans Serif"), 12);

// Gathers what a widget paints.
class PaintRecorder final : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

// Lets the window paint what is due now, as its next update request would.
void paintNow(QWidget& window) {
    QCoreApplication::processEvents();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// Four columns of six rows, every cell written, shown and painted once.
struct ShownGrid {
    GridView grid;
    ShownGrid() {
        grid.resize(400, 300);
        grid.setRedraw(false);
        for (int column = 1; column <= 4; ++column) {
            grid.AddColumn({std::nullopt, QString::number(column), Grid::AlignRight, 60});
        }
        for (int row = 1; row <= 6; ++row) {
            grid.AddRow();
            grid.setRowHeight(row, 24);
            for (int column = 1; column <= 4; ++column) {
                grid.SetCell(row, column, 10.0 * row + column, Grid::AlignRight, -1, -1, Grid::Black, Normal);
            }
        }
        grid.setRedraw(true);
        grid.show();
        exposed = QTest::qWaitForWindowExposed(&grid);
        paintNow(grid);
    }
    bool exposed = false;
    [[nodiscard]] QRect cellRect(int row, int column) const {
        return grid.visualRect(grid.gridModel().index(row - 1, column - 1));
    }
};

struct Write {
    int row;
    int column;
    double value;
    int colour;
};

} // namespace

Q_DECLARE_METATYPE(QList<Write>)

void GridViewTest::repaintsOnlyWhatChanged_data() {
    QTest::addColumn<QList<Write>>("writes");
    QTest::addColumn<QList<QPoint>>("changed"); // (row, column) of the cells drawn again

    QTest::newRow("one new result") << QList<Write>{{2, 3, 99.0, Grid::Black}} << QList<QPoint>{{2, 3}};
    QTest::newRow("rewrites of unchanged cells draw nothing")
        << QList<Write>{{1, 1, 11.0, Grid::Black}, {5, 4, 54.0, Grid::Black}} << QList<QPoint>{};
    QTest::newRow("a colour alone is a change")
        << QList<Write>{{4, 2, 42.0, Grid::Red}} << QList<QPoint>{{4, 2}};
    QTest::newRow("two runs of rows") << QList<Write>{{1, 2, 1.0, Grid::Black},
                                                      {2, 3, 2.0, Grid::Black},
                                                      {5, 4, 5.0, Grid::Black},
                                                      {3, 1, 31.0, Grid::Black}}
                                      << QList<QPoint>{{1, 2}, {1, 3}, {2, 2}, {2, 3}, {5, 4}};
}

void GridViewTest::repaintsOnlyWhatChanged() {
    QFETCH(QList<Write>, writes);
    QFETCH(QList<QPoint>, changed);

    ShownGrid shown;
    QVERIFY(shown.exposed);
    PaintRecorder recorder;
    shown.grid.viewport()->installEventFilter(&recorder);
    shown.grid.setRedraw(false);
    for (const Write& write : writes) {
        shown.grid.SetCell(write.row, write.column, write.value, Grid::AlignRight, -1, -1, write.colour,
                           Normal);
    }
    shown.grid.setRedraw(true);
    paintNow(shown.grid);

    QRegion expected;
    for (const QPoint& cell : changed) {
        expected += shown.cellRect(cell.x(), cell.y());
    }
    // Qt draws a run of rows as the rectangle around it: every changed cell inside, nothing else.
    QCOMPARE(recorder.painted.boundingRect(), expected.boundingRect());
    QCOMPARE(recorder.paints > 0, !changed.isEmpty());
}

void GridViewTest::drawsNothingWhileRowsChange() {
    ShownGrid shown;
    QVERIFY(shown.exposed);
    PaintRecorder recorder;
    shown.grid.viewport()->installEventFilter(&recorder);
    shown.grid.setRedraw(false);
    shown.grid.SetCell(1, 1, 1.0, Grid::AlignRight, -1, -1, Grid::Red, Normal);
    shown.grid.AddRow();
    shown.grid.setRowHeight(7, 20);
    shown.grid.update();
    paintNow(shown.grid);
    QCOMPARE(recorder.paints, 0);

    shown.grid.setRedraw(true);
    paintNow(shown.grid);
    QCOMPARE(recorder.painted.boundingRect(), shown.grid.viewport()->rect());
    // The row added meanwhile is there, in its height, below the others in theirs.
    QCOMPARE(shown.grid.gridModel().rowCount(), 7);
    QCOMPARE(shown.grid.rowHeight(6), 20);
    QCOMPARE(shown.grid.rowHeight(5), 24);
}

void GridViewTest::rebuiltListRedrawsWhatDiffers_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("whole"); // the whole grid drawn again, not one cell
    QTest::addColumn<double>("scale");

    QTest::newRow("same rows, one result changed") << 6 << false << 1.0;
    QTest::newRow("one row more") << 7 << true << 1.0;
    QTest::newRow("one row fewer") << 5 << true << 1.0;
    // Drawn larger, the rows are higher than the list gives them: still as high as before.
    QTest::newRow("drawn larger, one result changed") << 6 << false << 1.5;
    QTest::newRow("drawn larger, one row fewer") << 5 << true << 1.5;
}

void GridViewTest::rebuiltListRedrawsWhatDiffers() {
    QFETCH(int, rows);
    QFETCH(bool, whole);
    QFETCH(double, scale);

    ShownGrid shown;
    QVERIFY(shown.exposed);
    if (scale != 1.0) {
        shown.grid.showAtScale(scale, 30, {});
        paintNow(shown.grid);
    }
    PaintRecorder recorder;
    shown.grid.viewport()->installEventFilter(&recorder);
    // A new list of the same competition: the rows cleared and filled again, as a refresh does.
    shown.grid.setRedraw(false);
    shown.grid.Clear();
    for (int row = 1; row <= rows; ++row) {
        shown.grid.AddRow();
        shown.grid.setRowHeight(row, 24);
        for (int column = 1; column <= 4; ++column) {
            const double value = row == 3 && column == 2 ? 99.0 : 10.0 * row + column;
            shown.grid.SetCell(row, column, value, Grid::AlignRight, -1, -1, Grid::Black, Normal);
        }
    }
    // Until drawing is on again the view shows the list as it was.
    QCOMPARE(shown.grid.gridModel().rowCount(), 6);
    QCOMPARE(shown.grid.gridModel().data(shown.grid.gridModel().index(2, 1), Qt::DisplayRole).toString(),
             QStringLiteral("32"));
    shown.grid.setRedraw(true);
    paintNow(shown.grid);

    QCOMPARE(shown.grid.gridModel().rowCount(), rows);
    QCOMPARE(shown.grid.CellText(3, 2), QStringLiteral("99"));
    QCOMPARE(shown.grid.gridModel().data(shown.grid.gridModel().index(2, 1), Qt::DisplayRole).toString(),
             QStringLiteral("99"));
    QCOMPARE(recorder.painted.boundingRect(), whole ? shown.grid.viewport()->rect() : shown.cellRect(3, 2));
}

void GridViewTest::rebuiltListStartsAtItsTop() {
    GridView grid;
    grid.resize(300, 200);
    grid.AddColumn({std::nullopt, QStringLiteral("1"), Grid::AlignRight, 60});
    for (int row = 1; row <= 40; ++row) {
        grid.AddRow();
        grid.setRowHeight(row, 24);
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setScrollToRow(40);
    grid.RefreshView();
    QVERIFY(grid.verticalScrollBar()->value() > 0);

    grid.setRedraw(false);
    grid.Clear();
    for (int row = 1; row <= 40; ++row) {
        grid.AddRow();
        grid.setRowHeight(row, 24);
    }
    grid.setRedraw(true);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
}

void GridViewTest::marksEndDrawnOnlyWhereShown_data() {
    QTest::addColumn<bool>("shown");

    QTest::newRow("marks shown") << true;
    QTest::newRow("marks not shown") << false;
}

void GridViewTest::marksEndDrawnOnlyWhereShown() {
    QFETCH(bool, shown);

    ShownGrid grid;
    QVERIFY(grid.exposed);
    grid.grid.gridModel().setMarksShown(shown);
    // An update in place that changes one result: it is marked.
    grid.grid.setChangeMark(1);
    grid.grid.setRedraw(false);
    grid.grid.SetCell(2, 3, 99.0, Grid::AlignRight, -1, -1, Grid::Black, Normal);
    grid.grid.setRedraw(true);
    grid.grid.setChangeMark(0);
    paintNow(grid.grid);
    QCOMPARE(grid.grid.gridModel().changeMark(2, 3), 1);

    PaintRecorder recorder;
    grid.grid.viewport()->installEventFilter(&recorder);
    grid.grid.clearChangeMark(1);
    paintNow(grid.grid);
    QCOMPARE(grid.grid.gridModel().changeMark(2, 3), 0);
    // Where marks are shown, the cell loses its mark on screen; elsewhere nothing changes there.
    QCOMPARE(recorder.painted.boundingRect(), shown ? grid.cellRect(2, 3) : QRect());
}

QTEST_MAIN(GridViewTest)
#include "test_grid_view.moc"
