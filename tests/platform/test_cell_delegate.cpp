// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/cell_delegate.h"
#include "platform/grid_model.h"
#include "platform/grid_view.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <memory>

// The grid's cells drawn from kept text layouts: the same pixels as the style draws, the same
// texts for a screen reader as the model holds.
class CellDelegateTest : public QObject {
    Q_OBJECT

private slots:
    void drawsWhatTheStyleDraws_data();
    void drawsWhatTheStyleDraws();
    void screenReaderReadsEveryCell();
    void gridDrawsWhatTheTableViewDraws_data();
    void gridDrawsWhatTheTableViewDraws();
    void pageTurnShowsWhatTheTableViewShows_data();
    void pageTurnShowsWhatTheTableViewShows();
};

namespace {

const QFont Normal(QStringLiteral("MS Sans Serif"), 12);
const QFont Bold(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);

// A few lanes of a Sport list: lane, name, club, class, two series and a total, with a name too
// long for its column, empty results, red top results and a bold total.
void fillList(GridView& grid, int rows = 8, int tallRow = 0) {
    grid.setRedraw(false);
    const QList<std::pair<QString, int>> columns{{"Bana", 40}, {"Namn", 120}, {"Förening", 90}, {"Klass", 50},
                                                 {"1", 45},    {"2", 45},     {"60", 55}};
    for (const auto& [title, width] : columns) {
        grid.AddColumn(
            {std::nullopt, title, title.at(0).isDigit() ? Grid::AlignCentre : Grid::AlignLeft, width});
    }
    const QStringList names{"Anna Lindqvist", "Karl-Johan Wallenius-Frankenberg", "Åsa Öberg", "Per Ek"};
    for (int row = 1; row <= rows; ++row) {
        grid.AddRow();
        grid.setRowHeight(row, row == tallRow ? 37 : 24);
        grid.SetCell(row, 1, QString::number(row), Grid::AlignLeft, -1, -1, Grid::Default, Normal);
        grid.SetCell(row, 2, names.at(row % names.size()), 0x40020, -1, -1, Grid::Default, Normal);
        grid.SetCell(row, 3, row % 3 ? QStringLiteral("Borås PK") : QStringLiteral("Eskilstuna SKF"), 0x40020,
                     -1, -1, Grid::Default, Normal);
        if (row % 4 == 1) {
            // A cell given no font of its own: the grid's.
            grid.SetCell(row, 4, QStringLiteral("Vet"));
        } else {
            grid.SetCell(row, 4, row % 2 ? QStringLiteral("Herr") : QStringLiteral("Dam"), Grid::AlignLeft,
                         -1, -1, Grid::Default, Normal);
        }
        grid.SetCell(row, 5, 100.0 + row * 0.7, Grid::AlignCentre, -1, -1, row % 4 ? Grid::Black : Grid::Red,
                     Normal);
        if (row % 3) {
            grid.SetCell(row, 6, 98.0 + row, Grid::AlignCentre, -1, -1, Grid::Black, Normal);
        } else {
            grid.SetCell(row, 6, QString());
        }
        grid.SetCell(row, 7, 600.0 + row * 3.1, Grid::AlignRight, -1, -1, row == 2 ? Grid::Red : Grid::Black,
                     Bold);
    }
    grid.setRedraw(true);
}

QImage drawn(GridView& grid) {
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    grid.viewport()->render(&image);
    return image;
}

// The part of the viewport given, drawn on a background no cell has, so that a pixel left
// undrawn shows.
QImage drawnPart(GridView& grid, const QRegion& part) {
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x12, 0xf0, 0x9a));
    grid.viewport()->render(&image, QPoint(), part);
    return image;
}

void showAt(GridView& grid, double scale) {
    if (scale != 1.0) {
        std::vector<int> widths;
        for (int column = 1; column <= grid.ColumnCount(); ++column) {
            widths.push_back(static_cast<int>(*grid.gridModel().columnWidth(column) * scale));
        }
        grid.showAtScale(scale, static_cast<int>(23 * scale), widths);
    }
}

void markSomeCells(GridView& grid) {
    grid.gridModel().setMarksShown(true);
    grid.setChangeMark(1);
    grid.SetCell(3, 5, 104.9, Grid::AlignCentre, -1, -1, Grid::Red, Normal);
    grid.SetCell(3, 7, 624.8, Grid::AlignRight, -1, -1, Grid::Red, Bold);
    grid.SetCell(4, 2, QStringLiteral("Per Ek"), 0x40020, -1, -1, Grid::Default, Normal);
    grid.setChangeMark(0);
}

} // namespace

void CellDelegateTest::drawsWhatTheStyleDraws_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("marks"); // an update in place marked its cells, and marks are shown

    QTest::newRow("as laid out") << 1.0 << false;
    QTest::newRow("as laid out, marks") << 1.0 << true;
    QTest::newRow("drawn larger") << 1.5 << true;
    QTest::newRow("drawn much larger") << 2.75 << false;
}

void CellDelegateTest::drawsWhatTheStyleDraws() {
    QFETCH(double, scale);
    QFETCH(bool, marks);

    GridView grid;
    grid.resize(static_cast<int>(520 * scale), static_cast<int>(240 * scale));
    fillList(grid);
    if (scale != 1.0) {
        std::vector<int> widths;
        for (int column = 1; column <= grid.ColumnCount(); ++column) {
            widths.push_back(static_cast<int>(*grid.gridModel().columnWidth(column) * scale));
        }
        grid.showAtScale(scale, static_cast<int>(23 * scale), widths);
    }
    if (marks) {
        grid.gridModel().setMarksShown(true);
        grid.setChangeMark(1);
        grid.SetCell(3, 5, 104.9, Grid::AlignCentre, -1, -1, Grid::Red, Normal);
        grid.SetCell(3, 7, 624.8, Grid::AlignRight, -1, -1, Grid::Red, Bold);
        grid.setChangeMark(0);
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    auto* delegate = dynamic_cast<CellDelegate*>(grid.itemDelegate());
    QVERIFY(delegate != nullptr);
    delegate->setKeepingLayouts(false);
    const QImage byTheStyle = drawn(grid);
    delegate->setKeepingLayouts(true);
    const QImage firstPaint = drawn(grid);
    // Numbers, lane numbers and classes are kept; long names and clubs are the style's.
    QVERIFY(delegate->keptLayouts() > 0);
    const QImage fromKept = drawn(grid);
    QCOMPARE(firstPaint, byTheStyle);
    QCOMPARE(fromKept, byTheStyle);
}

void CellDelegateTest::screenReaderReadsEveryCell() {
    GridView grid;
    grid.resize(520, 240);
    fillList(grid);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Painted from kept layouts first: what is kept for drawing changes nothing that is read.
    drawn(grid);
    QVERIFY(dynamic_cast<CellDelegate*>(grid.itemDelegate())->keptLayouts() > 0);

    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
    QVERIFY(view != nullptr);
    QAccessibleTableInterface* table = view->tableInterface();
    QVERIFY(table != nullptr);
    QCOMPARE(table->rowCount(), grid.RowCount());
    QCOMPARE(table->columnCount(), grid.ColumnCount());
    for (int column = 0; column < table->columnCount(); ++column) {
        QCOMPARE(table->columnDescription(column), grid.ColumnTitle(column + 1));
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            QVERIFY(cell != nullptr);
            QCOMPARE(cell->role(), QAccessible::Cell);
            // As a screen reader reads it: the whole text, a long name not cut short.
            QCOMPARE(cell->text(QAccessible::Name), grid.CellText(row + 1, column + 1));
        }
    }
    QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name),
             QStringLiteral("Karl-Johan Wallenius-Frankenberg"));
    QCOMPARE(table->cellAt(0, 4)->text(QAccessible::Name), QStringLiteral("100,7"));
}

void CellDelegateTest::gridDrawsWhatTheTableViewDraws_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<int>("scrolled"); // rows scrolled past, as a page turn scrolls
    // What is drawn again, in design pixels of the viewport (drawn at the scale).
    QTest::addColumn<QList<QRect>>("part");
    QTest::addColumn<int>("rows");

    const QRect whole(0, 0, 2000, 2000);
    // One cell, as a changed cell is drawn again: its rectangle less the grid lines.
    const QRect cell(40, 24, 119, 23);
    // Edges inside cells, across grid lines and beyond the last column and row.
    const QRect odd(17, 9, 301, 131);
    const QRect corner(430, 150, 90, 90);
    QTest::newRow("whole, as laid out") << 1.0 << false << 0 << QList<QRect>{whole} << 8;
    QTest::newRow("whole, marks") << 1.0 << true << 0 << QList<QRect>{whole} << 8;
    QTest::newRow("whole, scrolled") << 1.0 << false << 3 << QList<QRect>{whole} << 8;
    QTest::newRow("whole, drawn larger, marks") << 1.5 << true << 0 << QList<QRect>{whole} << 8;
    QTest::newRow("whole, drawn much larger, scrolled") << 2.75 << false << 2 << QList<QRect>{whole} << 8;
    QTest::newRow("one cell") << 1.0 << false << 0 << QList<QRect>{cell} << 8;
    QTest::newRow("one cell, drawn larger, marks") << 1.5 << true << 0 << QList<QRect>{cell} << 8;
    QTest::newRow("odd edges") << 1.0 << true << 0 << QList<QRect>{odd} << 8;
    QTest::newRow("odd edges, drawn larger, scrolled") << 1.5 << false << 1 << QList<QRect>{odd} << 8;
    QTest::newRow("two parts") << 1.0 << false << 0 << QList<QRect>{cell, odd.translated(100, 60)} << 8;
    QTest::newRow("titles, no rows") << 1.5 << false << 0 << QList<QRect>{whole} << 0;
    QTest::newRow("beyond the grid") << 2.75 << true << 0 << QList<QRect>{corner, QRect(0, 200, 60, 40)} << 8;
}

void CellDelegateTest::gridDrawsWhatTheTableViewDraws() {
    QFETCH(double, scale);
    QFETCH(bool, marks);
    QFETCH(int, scrolled);
    QFETCH(QList<QRect>, part);
    QFETCH(int, rows);

    GridView grid;
    // Rows below the last one, and room right of the last column; scrolled, rows above the view.
    grid.resize(static_cast<int>(520 * scale), static_cast<int>((scrolled > 0 ? 120 : 240) * scale));
    fillList(grid, rows);
    // Drawn first as laid out: what is kept for the layout's fonts must not be drawn at the scale.
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    drawnPart(grid, grid.viewport()->rect());
    showAt(grid, scale);
    QCoreApplication::processEvents();
    if (marks) {
        markSomeCells(grid);
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (scrolled > 0) {
        grid.verticalScrollBar()->setValue(scrolled);
        QCOMPARE(grid.rowAt(0), scrolled);
    }
    QRegion region;
    for (const QRect& rect : part) {
        region += QRect(rect.topLeft() * scale, rect.size() * scale);
    }

    auto* delegate = dynamic_cast<CellDelegate*>(grid.itemDelegate());
    QVERIFY(delegate != nullptr);
    grid.setDrawingCellsItself(false);
    delegate->setKeepingLayouts(false);
    const QImage byTheTableView = drawnPart(grid, region);
    grid.setDrawingCellsItself(true);
    delegate->setKeepingLayouts(true);
    const QImage firstPaint = drawnPart(grid, region);
    const QImage fromKept = drawnPart(grid, region);
    QVERIFY(delegate->keptLayouts() > 0 || rows == 0);
    QCOMPARE(firstPaint, byTheTableView);
    QCOMPARE(fromKept, byTheTableView);
}

namespace {

// What the viewport was last asked to draw.
class PaintWatch : public QObject {
public:
    QRegion last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            last = static_cast<QPaintEvent*>(event)->region();
        }
        return QObject::eventFilter(watched, event);
    }
};

qint64 area(const QRegion& region) {
    qint64 pixels = 0;
    for (const QRect& rect : region) {
        pixels += qint64(rect.width()) * rect.height();
    }
    return pixels;
}

// The window as it is on screen: its backing store, with what was drawn of it so far.
QImage onScreen(GridView& grid) {
    return grid.screen()->grabWindow(grid.winId()).toImage();
}

} // namespace

void CellDelegateTest::pageTurnShowsWhatTheTableViewShows_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("marks");
    QTest::addColumn<int>("tallRow");      // a row higher than the others (0: none)
    QTest::addColumn<QList<int>>("turns"); // the rows scrolled to, in turn
    // What happens after each turn, before the next (the grid draws over what it drew last):
    // nothing; cells of the page shown change (a texts, a colour, a text emptied); the marks are
    // cleared; a widget is shown over part of the list and hidden again; the cells change as
    // above, and the pictures of texts the grid keeps have little room (they fill it, are not
    // made, are made anew).
    QTest::addColumn<QString>("between");

    QTest::newRow("a page down and back") << 1.0 << false << 0 << QList<int>{6, 12, 0} << QString();
    QTest::newRow("to the last page, marks") << 1.0 << true << 0 << QList<int>{6, 30, 0} << QString();
    QTest::newRow("a row at a time") << 1.0 << false << 0 << QList<int>{1, 2, 3} << QString();
    QTest::newRow("drawn larger, marks") << 1.5 << true << 0 << QList<int>{6, 12, 18, 0} << QString();
    QTest::newRow("drawn much larger") << 2.75 << false << 0 << QList<int>{6, 3, 30} << QString();
    QTest::newRow("a higher row") << 1.0 << true << 8 << QList<int>{6, 2, 12, 0} << QString();
    QTest::newRow("the same page again") << 1.0 << false << 0 << QList<int>{6, 6, 0, 0} << QString();
    QTest::newRow("cells changed between turns")
        << 1.0 << false << 0 << QList<int>{6, 0, 6, 12} << QStringLiteral("cells");
    QTest::newRow("cells changed, drawn larger")
        << 1.5 << true << 0 << QList<int>{6, 0, 30} << QStringLiteral("cells");
    QTest::newRow("marks cleared between turns")
        << 1.0 << true << 0 << QList<int>{6, 0, 6} << QStringLiteral("marks");
    QTest::newRow("covered and shown again")
        << 1.0 << false << 0 << QList<int>{8, 0, 8, 0} << QStringLiteral("cover");
    QTest::newRow("little room for pictures")
        << 1.0 << true << 0 << QList<int>{6, 12, 0, 6, 18, 12, 0} << QStringLiteral("little room");
    QTest::newRow("little room, drawn much larger")
        << 2.75 << false << 0 << QList<int>{6, 12, 0, 6, 30, 0} << QStringLiteral("little room");
}

void CellDelegateTest::pageTurnShowsWhatTheTableViewShows() {
    QFETCH(double, scale);
    QFETCH(bool, marks);
    QFETCH(int, tallRow);
    QFETCH(QList<int>, turns);
    QFETCH(QString, between);

    // The same list twice, one drawn by the table view as any table view draws.
    GridView grid;
    GridView byTheTableView;
    // The grid with pictures of its texts (room for all of them, or for a few texts of a page),
    // and without.
    GridView withoutPictures;
    grid.setPictureRoom(4 << 20);
    withoutPictures.setPictureRoom(0);
    if (between == QLatin1String("little room")) {
        grid.setPictureRoom(static_cast<qsizetype>(6000 * scale * scale));
        between = QStringLiteral("cells");
    }
    for (GridView* view : {&grid, &withoutPictures, &byTheTableView}) {
        view->resize(static_cast<int>(520 * scale), static_cast<int>(200 * scale));
        fillList(*view, 24, tallRow);
        showAt(*view, scale);
        if (marks) {
            markSomeCells(*view);
        }
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    byTheTableView.setDrawingCellsItself(false);
    dynamic_cast<CellDelegate*>(byTheTableView.itemDelegate())->setKeepingLayouts(false);
    PaintWatch watch;
    grid.viewport()->installEventFilter(&watch);
    QCoreApplication::processEvents();
    QCOMPARE(onScreen(grid), onScreen(byTheTableView));
    QCOMPARE(onScreen(withoutPictures), onScreen(byTheTableView));

    int previous = 0;
    std::unique_ptr<QLabel> cover;
    for (const int row : turns) {
        cover.reset();
        for (GridView* view : {&grid, &withoutPictures, &byTheTableView}) {
            view->setScrollToRow(row + 1);
            view->verticalScrollBar()->setValue(std::min(row, view->verticalScrollBar()->maximum()));
        }
        watch.last = QRegion();
        QCoreApplication::processEvents();
        QCOMPARE(grid.rowAt(0), byTheTableView.rowAt(0));
        QCOMPARE(onScreen(grid), onScreen(byTheTableView));
        QCOMPARE(onScreen(withoutPictures), onScreen(byTheTableView));
        if (tallRow == 0 && row == previous + 1) {
            // Scrolled by a row: the rows still shown are moved on screen, the row that came in
            // is drawn.
            QVERIFY(!watch.last.isEmpty());
            QVERIFY(area(watch.last) < area(QRegion(grid.viewport()->rect())) / 2);
        }
        previous = row;
        const int shown = grid.rowAt(0) + 1;
        if (between == QLatin1String("cells")) {
            for (GridView* view : {&grid, &withoutPictures, &byTheTableView}) {
                view->SetCell(shown + 1, 5, 111.1, Grid::AlignCentre, -1, -1, Grid::Red, Normal);
                view->SetCell(shown + 2, 7, 999.9, Grid::AlignRight, -1, -1, Grid::Black, Bold);
                view->SetCell(shown + 3, 5, 100.0 + (shown + 3) * 0.7, Grid::AlignCentre, -1, -1, Grid::Red,
                              Normal);
                view->SetCell(shown + 4, 6, QString());
                // Where the next turn goes back to the page before: the text this page shows in
                // that place, in the other colour.
                const int back =
                    turns.indexOf(row) + 1 < turns.size() ? turns.at(turns.indexOf(row) + 1) + 1 : 0;
                if (back > 0 && back != shown && back + 5 <= view->RowCount()) {
                    const bool red = (shown + 5) % 4 == 0;
                    view->SetCell(back + 5, 5, 100.0 + (shown + 5) * 0.7, Grid::AlignCentre, -1, -1,
                                  red ? Grid::Black : Grid::Red, Normal);
                }
            }
        } else if (between == QLatin1String("marks")) {
            for (GridView* view : {&grid, &withoutPictures, &byTheTableView}) {
                view->clearChangeMark(1);
            }
        } else if (between == QLatin1String("cover")) {
            // A widget of the window over part of the list until the next turn, as a message or
            // a picture may be, hidden as the page turns.
            // Small, inside a cell of a class, right of its text: no pixel the grid notes of
            // its cells is under it.
            cover = std::make_unique<QLabel>(&grid);
            cover->setAutoFillBackground(true);
            cover->setPalette(QPalette(QColor(0x30, 0x60, 0x90)));
            cover->setGeometry(QRect(grid.viewport()->mapTo(&grid, QPoint(293, 29)), QSize(5, 12)));
            cover->show();
            cover->repaint();
            QCOMPARE(onScreen(grid).pixelColor(cover->geometry().center()), QColor(0x30, 0x60, 0x90));
            continue;
        }
        QCoreApplication::processEvents();
        QCOMPARE(onScreen(grid), onScreen(byTheTableView));
        QCOMPARE(onScreen(withoutPictures), onScreen(byTheTableView));
    }
}

QTEST_MAIN(CellDelegateTest)
#include "test_cell_delegate.moc"
