// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include "display/caption_band.h"
#include "display/page_turning.h"
#include "display/phone_code.h"
#include "display/spectator_window.h"
#include "display/status_band.h"
#include "display/status_line.h"
#include "platform/grid_model.h"
#include "platform/grid_view.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The display window on screen (offscreen): the real grid filled through the window's own logic,
// its texts, colours and fonts, its rows on the page, and the window's life.
class SpectatorWindowTest : public QObject {
    Q_OBJECT

private slots:
    void sportBlockOnTheRealGrid();
    void pageTickBringsTheLastRowIntoView();
    void redrawOffHoldsRepaintsUntilOn();
    void writesOutsideTheGridAreIgnored();
    void closingThroughTheFrameUnloads();
    void closingInsideTheRefreshWaitsForItsEnd();
    void iconFile_data();
    void iconFile();
    void fitsTheListToItsWindow_data();
    void fitsTheListToItsWindow();
    void resizingReFitsAtOnce();
    void columnsOnlyGrowWhileResultsComeIn();
    void fullScreenColumnsTakeTheScrollBarsRoom();
    void pagesTurnAsLaidOutAtAnyScale_data();
    void pagesTurnAsLaidOutAtAnyScale();
    void changedCellsAreMarkedForSixSeconds();
    void marksShowOnlyAboveTheLayoutsScale();
    void statusBandPlace_data();
    void statusBandPlace();
    void aWindowALaneShortShowsALaneFewer();
    void captionBandInFullScreen();
    void phoneCodeOnTheBigScreen();
    void marginKeepsTheEdgesFree();
    void aChosenNumberOfLanesMakesTheTextLarger();
    void sponsorSlidesBetweenRounds();

private:
    // A frame of the program's size, with a menu bar as the program's has, and the window inside.
    struct Shown {
        SquadListFixture f;
        QMainWindow frame;
        QMdiArea* area = new QMdiArea(&frame);
        QPointer<SpectatorWindow> window;
        explicit Shown(QSize frameSize = QSize(800, 600));
        void feed(const QByteArray& block);
        [[nodiscard]] GridView& grid() const { return window->grid(); }
        [[nodiscard]] GridModel& model() const { return window->grid().gridModel(); }
    };
};

namespace {

// Squad 3 of a Sport competition under the tenths rule: 22 lanes, lane 2 empty.
QStringList sportLines22() {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1|1|52")};
    for (int lane = 1; lane <= 22; ++lane) {
        if (lane == 2) {
            lines << QStringLiteral("2||||Sport|60|0|0|0|0|0|0|0|0|0|0");
            continue;
        }
        lines << QStringLiteral(
                     "%1|Skytt %1|Borås PK|Herr|Sport|60|104,3|98|103,9|101|102,5|100|0|0|407,2|609,7")
                     .arg(lane);
    }
    lines[1] =
        QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|104,3|98|104|105,1|106|104,5|0|0|411,4|624,2");
    return lines;
}

QByteArray blockOf(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QByteArray sportBlock22() {
    return blockOf(sportLines22());
}

// The same list a moment later: lane 1's last series and total, and lane 3's first series, are
// new. With newList the header asks for the list to be rebuilt.
QByteArray sportUpdate22(bool newList) {
    QStringList lines = sportLines22();
    lines[0] = newList ? QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1|1|52")
                       : QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0|1|52");
    lines[1] =
        QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|104,3|98|104|105,1|106|105,5|0|0|411,4|625,2");
    lines[3].replace(QStringLiteral("|60|104,3|"), QStringLiteral("|60|99,9|"));
    return blockOf(lines);
}

// The cells that show a mark, as "row,column".
QStringList markedCells(const GridModel& model) {
    QStringList marked;
    for (int row = 1; row <= model.RowCount(); ++row) {
        for (int column = 1; column <= model.ColumnCount(); ++column) {
            if (model.data(model.index(row - 1, column - 1), Qt::BackgroundRole).isValid()) {
                marked << QStringLiteral("%1,%2").arg(row).arg(column);
            }
        }
    }
    return marked;
}

// The figures the grid is drawn with, in one line.
QString drawnFigures(const GridView& grid) {
    const GridModel& model = grid.gridModel();
    QStringList widths;
    int columns = 0;
    for (int column = 0; column < model.ColumnCount(); ++column) {
        widths << QString::number(grid.columnWidth(column));
        columns += grid.columnWidth(column);
    }
    QStringList heights;
    for (int row = 0; row < model.RowCount(); ++row) {
        heights << QString::number(grid.rowHeight(row));
    }
    heights.removeDuplicates();
    const QFont name = model.data(model.index(0, 1), Qt::FontRole).value<QFont>();
    const QFont total = model.data(model.index(0, model.ColumnCount() - 1), Qt::FontRole).value<QFont>();
    return QStringLiteral("grid %1 x %2, header %3, rows %4, font %5, total %6, columns %7")
        .arg(grid.width())
        .arg(grid.height())
        .arg(grid.horizontalHeader()->height())
        .arg(heights.join(QLatin1Char(' ')))
        .arg(name.pointSizeF())
        .arg(total.pointSizeF())
        .arg(columns);
}

QVariant cell(const GridModel& model, int row, int column, int role) {
    return model.data(model.index(row - 1, column - 1), role);
}

// Lets the window paint what is due now, as its next update request would.
void paintNow(QWidget& window) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

SpectatorWindowTest::Shown::Shown(QSize frameSize) {
    f.windows.closeDisplay();
    f.program.display().state().blnNyttRutnät = true;
    frame.menuBar()->addMenu(QStringLiteral("&Arkiv"));
    frame.setCentralWidget(area);
    frame.resize(frameSize);
    frame.show();
    // As the program's frame opens it: the window is maximised by its design.
    window = new SpectatorWindow(f.program.display());
    area->addSubWindow(window);
    window->show();
}

void SpectatorWindowTest::Shown::feed(const QByteArray& block) {
    // As reception hands a block over: the refresh runs 500 ms later.
    f.program.link().reception().receive(block, f.fake.clock.now());
    window->logic().blockReady();
    f.fake.clock.advance(500);
    QCoreApplication::processEvents();
}

void SpectatorWindowTest::sportBlockOnTheRealGrid() {
    Shown s;
    QAbstractItemModelTester tester(&s.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    s.feed(sportBlock22());
    const GridModel& m = s.model();

    QCOMPARE(s.window->objectName(), QStringLiteral("frmÅskådarbild"));
    QCOMPARE(s.grid().objectName(), QStringLiteral("vbagrVisa"));
    QVERIFY(s.window->isMaximized());
    QCOMPARE(s.window->windowTitle(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QCOMPARE(m.RowCount(), 22);

    QStringList titles;
    QStringList first;
    QStringList emptyLane;
    for (int column = 1; column <= m.ColumnCount(); ++column) {
        titles << m.headerData(column - 1, Qt::Horizontal, Qt::DisplayRole).toString();
        first << m.CellText(1, column);
        emptyLane << m.CellText(2, column);
    }
    QCOMPARE(titles,
             (QStringList{"Bana", "Namn", "Förening", "Klass", "1", "2", "3", "4", "5", "6", "40", "60"}));
    QCOMPARE(first, (QStringList{"1", "Anna Lindqvist", "Borås PK", "Dam", "104,3", "98", "104", "105,1",
                                 "106", "104,5", "", "624,2"}));
    QCOMPARE(emptyLane, (QStringList{"2", "", "", "", "", "", "", "", "", "", "", ""}));

    // Top results red from the threshold 104 a series and 624 for 60 shots on, the rest black.
    const auto colour = [&](int row, int column) {
        return cell(m, row, column, Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(colour(1, 5), QColor(Qt::red));
    QCOMPARE(colour(1, 6), QColor(Qt::black));
    QCOMPARE(colour(1, 7), QColor(Qt::red));
    QCOMPARE(colour(1, 12), QColor(Qt::red));
    QCOMPARE(colour(3, 7), QColor(Qt::black));
    QCOMPARE(colour(3, 12), QColor(Qt::black));
    QVERIFY(!cell(m, 2, 5, Qt::ForegroundRole).isValid());

    // Totals bold, right; series regular, centred; names left.
    const QFont totalFont = cell(m, 1, 12, Qt::FontRole).value<QFont>();
    const QFont seriesFont = cell(m, 1, 6, Qt::FontRole).value<QFont>();
    QVERIFY(totalFont.bold());
    QVERIFY(!seriesFont.bold());
    QCOMPARE(totalFont.family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(totalFont.pointSize(), 12);
    QCOMPARE(cell(m, 1, 12, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(cell(m, 1, 6, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(cell(m, 1, 2, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignLeft | Qt::AlignVCenter);

    // The grid's place and sizes in pixels, and room for 21 rows below the header row.
    QCOMPARE(s.grid().geometry(), QRect(0, 0, 793, 529));
    // Maximised in a frame of 800 x 600 with its menu bar, the window shows the whole grid.
    QVERIFY(s.window->widget()->rect().contains(s.grid().geometry()));
    int widths = 0;
    for (int column = 0; column < m.ColumnCount(); ++column) {
        widths += s.grid().columnWidth(column);
    }
    QCOMPARE(widths, 768);
    for (int row = 0; row < m.RowCount(); ++row) {
        QCOMPARE(s.grid().rowHeight(row), 24);
    }
    QVERIFY(s.grid().viewport()->height() >= 21 * 24);
    QVERIFY(s.grid().verticalScrollBar()->isVisible());
}

void SpectatorWindowTest::pageTickBringsTheLastRowIntoView() {
    Shown s;
    s.feed(sportBlock22());
    GridView& grid = s.grid();
    QVERIFY(s.f.program.display().tmrFlyttaScrollbar().Enabled());
    QCOMPARE(grid.rowAt(0), 0);

    scrollToNextPage(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
    QCoreApplication::processEvents();
    QCOMPARE(s.f.program.display().state().intScrollRad, qint16(22));
    // The least scrolling: row 22 becomes the last row shown, row 2 the first.
    QVERIFY(grid.viewport()->rect().contains(grid.visualRect(s.model().index(21, 0))));
    QCOMPARE(grid.rowAt(0), 1);

    scrollToNextPage(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
    QCoreApplication::processEvents();
    QCOMPARE(s.f.program.display().state().intScrollRad, qint16(1));
    QCOMPARE(grid.rowAt(0), 0);
}

void SpectatorWindowTest::redrawOffHoldsRepaintsUntilOn() {
    Shown s;
    s.feed(sportBlock22());
    QVERIFY(QTest::qWaitForWindowExposed(&s.frame));
    QCoreApplication::processEvents();
    PaintCounter counter;
    s.grid().viewport()->installEventFilter(&counter);
    s.grid().setRedraw(false);
    s.grid().SetCell(1, 2, QStringLiteral("Bo Ek"), 0x40020, -1, -1, -1, QFont());
    s.grid().AddRow();
    s.grid().update();
    paintNow(s.frame);
    QCOMPARE(counter.paints, 0);

    s.grid().setRedraw(true);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(s.grid().CellText(1, 2), QStringLiteral("Bo Ek"));
}

void SpectatorWindowTest::writesOutsideTheGridAreIgnored() {
    // A window loaded anew after a reconnection meets the same competition: it builds its columns.
    Shown s;
    s.f.program.display().state().blnNyttRutnät = false;
    s.f.program.display().state().strTävling = QStringLiteral("Länsmästerskap");
    s.f.program.display().state().blnSport = true;
    s.feed(sportBlock22());
    QCOMPARE(s.model().ColumnCount(), 12);
    QCOMPARE(s.model().RowCount(), 22);
    QCOMPARE(s.grid().CellText(1, 2), QStringLiteral("Anna Lindqvist"));
    QVERIFY(s.f.fake.dialogs.shown.isEmpty());

    GridView& grid = s.grid();
    grid.setRowHeight(40, 20);
    grid.SetCell(0, 1, QStringLiteral("0"));
    grid.setScrollToRow(40);
    grid.RefreshView();
    scrollToNextPage(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
    QCOMPARE(grid.RowCount(), 22);
}

void SpectatorWindowTest::closingThroughTheFrameUnloads() {
    Shown s;
    s.feed(sportBlock22());
    QSignalSpy unloaded(s.window.data(), &SpectatorWindow::unloaded);
    QVERIFY(s.f.program.display().state().blnÅskådarbildUppe);

    QVERIFY(s.window->close());
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!s.f.program.display().state().blnÅskådarbildUppe);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(s.window.isNull());
}

void SpectatorWindowTest::closingInsideTheRefreshWaitsForItsEnd() {
    Shown s;
    s.f.program.display().state().blnNyttRutnät = true;
    QSignalSpy unloaded(s.window.data(), &SpectatorWindow::unloaded);
    // The operator's close comes in the one yield of the column layout.
    QMetaObject::invokeMethod(s.window.data(), &QWidget::close, Qt::QueuedConnection);
    s.feed(sportBlock22());
    QCOMPARE(unloaded.size(), 1);
    QVERIFY(!s.f.program.display().state().blnÅskådarbildUppe);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(s.window.isNull());
}

void SpectatorWindowTest::iconFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");

    QByteArray icon;
    {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::darkBlue);
        QBuffer buffer(&icon);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "ICO");
    }
    QTest::newRow("the program's icon") << icon << true;
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("a file that is no picture") << QByteArray("not a picture") << false;
}

void SpectatorWindowTest::iconFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!content.isEmpty()) {
        // Installed in other letter case than the program writes it.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("grafik/ikoner")));
        QFile file(folder.filePath(QStringLiteral("grafik/ikoner/skärm.ico")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    SquadListFixture f;
    f.program.appState().strIkonMapp = folder.path() + QStringLiteral("/Grafik/Ikoner");
    SpectatorWindow window(f.program.display());
    QCOMPARE(!window.windowIcon().isNull(), shown);
    QVERIFY(f.program.display().state().blnÅskådarbildUppe);
}

void SpectatorWindowTest::fitsTheListToItsWindow_data() {
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<bool>("nothingNarrowed");
    QTest::addColumn<int>("lanes");

    // The frame's menu bar takes 19 pixels of its height; a list drawn larger leaves the status
    // band its room below it, and holds as many lanes as the height has room for at its scale.
    QTest::newRow("800 x 600: the layout")
        << QSize(800, 600) << 12 << "grid 793 x 529, header 23, rows 24, font 12, total 12, columns 768"
        << false << 21;
    QTest::newRow("800 x 600, size 10: the layout")
        << QSize(800, 600) << 10 << "grid 793 x 529, header 23, rows 20, font 10, total 10, columns 768"
        << false << 25;
    QTest::newRow("1280 x 1024: as wide as the screen allows, two lanes more; nothing narrowed")
        << QSize(1280, 1024) << 12
        << "grid 1280 x 936, header 37, rows 39, font 19.5, total 19.5, columns 1255" << true << 23;
    QTest::newRow("1920 x 1080: the height filled, nothing narrowed")
        << QSize(1920, 1080) << 12 << "grid 1920 x 1012, header 44, rows 46, font 23, total 23, columns 1895"
        << true << 21;
    QTest::newRow("1920 x 1080, size 10: 25 lanes fill the height")
        << QSize(1920, 1080) << 10 << "grid 1920 x 996, header 44, rows 38, font 19, total 19, columns 1895"
        << true << 25;
    QTest::newRow("3840 x 2160")
        << QSize(3840, 2160) << 12
        << "grid 3840 x 2044, header 89, rows 93, font 46.5, total 46.5, columns 3815" << true << 21;
}

void SpectatorWindowTest::fitsTheListToItsWindow() {
    QFETCH(QSize, frameSize);
    QFETCH(int, fontSize);
    QFETCH(QString, figures);
    QFETCH(bool, nothingNarrowed);
    QFETCH(int, lanes);

    Shown s(frameSize);
    s.f.program.settings().state().intTeckenStorlek = static_cast<qint16>(fontSize);
    s.feed(sportBlock22());
    GridView& grid = s.grid();
    QCOMPARE(drawnFigures(grid), figures);
    // A page of lanes shows whole, and no more than a sliver of the next lane below it.
    QVERIFY(grid.viewport()->height() >= lanes * grid.rowHeight(0));
    QVERIFY(grid.viewport()->height() < (lanes + 1) * grid.rowHeight(0));
    QCOMPARE(grid.verticalScrollBar()->isVisible(), s.model().RowCount() > lanes);
    QVERIFY(s.window->widget()->rect().contains(grid.geometry()));
    // The status band finds its room below the list and covers no lane.
    const QRect band = s.window->statusBand().geometry();
    QVERIFY(band.top() > grid.geometry().bottom());
    QVERIFY(band.bottom() <= s.window->widget()->rect().bottom());
    if (nothingNarrowed) {
        const GridModel& m = s.model();
        for (int column = 1; column <= m.ColumnCount(); ++column) {
            QVERIFY2(!m.headerData(column - 1, Qt::Horizontal, Qt::FontRole).isValid(), "a title narrowed");
            for (int row = 1; row <= m.RowCount(); ++row) {
                const QFont font = cell(m, row, column, Qt::FontRole).value<QFont>();
                QVERIFY2(font.stretch() == 0 || font.stretch() == 100, qPrintable(m.CellText(row, column)));
            }
        }
    }
}

void SpectatorWindowTest::resizingReFitsAtOnce() {
    Shown s;
    s.feed(sportBlock22());
    const QString designed = drawnFigures(s.grid());
    QList<int> designedWidths;
    for (int column = 0; column < s.model().ColumnCount(); ++column) {
        designedWidths << s.grid().columnWidth(column);
    }
    const QFont designedFont = cell(s.model(), 1, 12, Qt::FontRole).value<QFont>();

    s.frame.resize(1920, 1080);
    QCoreApplication::processEvents();
    QVERIFY(!s.window->logic().refreshPending());
    QCOMPARE(drawnFigures(s.grid()), "grid 1920 x 1012, header 44, rows 46, font 23, total 23, columns 1895");

    // Back on the layout's own screen every figure of the layout holds again.
    s.frame.resize(800, 600);
    QCoreApplication::processEvents();
    QCOMPARE(drawnFigures(s.grid()), designed);
    QList<int> widths;
    for (int column = 0; column < s.model().ColumnCount(); ++column) {
        widths << s.grid().columnWidth(column);
    }
    QCOMPARE(widths, designedWidths);
    QCOMPARE(cell(s.model(), 1, 12, Qt::FontRole).value<QFont>(), designedFont);
    QCOMPARE(s.grid().geometry(), QRect(0, 0, 793, 529));
}

void SpectatorWindowTest::columnsOnlyGrowWhileResultsComeIn() {
    Shown s(QSize(1920, 1080));
    const auto widths = [&] {
        QList<int> shown;
        for (int column = 0; column < s.model().ColumnCount(); ++column) {
            shown << s.grid().columnWidth(column);
        }
        return shown;
    };
    // Whole numbers: every series fits the column as scaled.
    s.feed(blockOf(sportBlock(22)));
    const QList<int> first = widths();

    // A decimal series needs more: its column grows, the name and club columns give the room.
    QStringList wider = sportBlock(22, QStringLiteral("0"));
    wider[1].replace(QStringLiteral("|60|95|"), QStringLiteral("|60|104,9|"));
    s.feed(blockOf(wider));
    const QList<int> grown = widths();
    QVERIFY(grown.at(4) > first.at(4));
    QVERIFY(grown.at(1) < first.at(1));

    // The list does not shift back when the wide text goes.
    s.feed(blockOf(sportBlock(22, QStringLiteral("0"))));
    QCOMPARE(widths(), grown);
    // A new layout measures anew.
    s.f.program.display().state().blnNyttRutnät = true;
    s.feed(blockOf(sportBlock(22)));
    QCOMPARE(widths(), first);
}

void SpectatorWindowTest::fullScreenColumnsTakeTheScrollBarsRoom() {
    Shown s(QSize(1920, 1080));
    s.feed(sportBlock22());
    const auto columns = [&] {
        int widths = 0;
        for (int column = 0; column < s.model().ColumnCount(); ++column) {
            widths += s.grid().columnWidth(column);
        }
        return widths;
    };
    QCOMPARE(columns(), s.grid().width() - 25);

    // Without a scroll bar nothing need stay free beside the columns; with it again, it does.
    const int framed = s.grid().frameWidth();
    QVERIFY(framed > 0);
    s.window->setFullScreen(true);
    QCoreApplication::processEvents();
    QCOMPARE(columns(), s.grid().width());
    // Nor a frame around the grid: a page of lanes is all the grid's height below its titles.
    QCOMPARE(s.grid().frameWidth(), 0);
    QCOMPARE(s.grid().viewport()->height(), 21 * s.grid().rowHeight(0));
    s.window->setFullScreen(false);
    QCoreApplication::processEvents();
    QCOMPARE(columns(), s.grid().width() - 25);
    QCOMPARE(s.grid().frameWidth(), framed);
}

void SpectatorWindowTest::pagesTurnAsLaidOutAtAnyScale_data() {
    QTest::addColumn<QSize>("frameSize");
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("3840 x 2160") << QSize(3840, 2160);
}

void SpectatorWindowTest::pagesTurnAsLaidOutAtAnyScale() {
    QFETCH(QSize, frameSize);
    Shown s(frameSize);
    s.feed(sportBlock22());
    // A list one lane longer than the page the window holds.
    const int lanes = s.f.program.display().lanesShown().value_or(21);
    s.feed(blockOf(sportBlock(lanes + 1)));
    GridView& grid = s.grid();
    QCOMPARE(grid.rowAt(0), 0);
    const auto tick = [&] {
        SpectatorDisplay& display = s.f.program.display();
        scrollToNextPage(display.state(), display.paging(s.f.program.settings().state().intTeckenStorlek), grid);
        QCoreApplication::processEvents();
    };
    // As on the layout's screen: the last row comes in as the last row shown, then the top again.
    tick();
    QCOMPARE(grid.rowAt(0), 1);
    QVERIFY(grid.viewport()->rect().contains(grid.visualRect(s.model().index(lanes, 0))));
    tick();
    QCOMPARE(grid.rowAt(0), 0);
}

void SpectatorWindowTest::changedCellsAreMarkedForSixSeconds() {
    Shown s(QSize(1920, 1080));
    s.feed(sportBlock22());
    QCOMPARE(markedCells(s.model()), QStringList());

    s.feed(sportUpdate22(false));
    QCOMPARE(markedCells(s.model()), (QStringList{"1,10", "1,12", "3,5"}));
    QCOMPARE(cell(s.model(), 1, 10, Qt::BackgroundRole).value<QColor>(), GridModel::MarkBackground);
    // The mark lies under the red of a top result, never over it.
    QCOMPARE(cell(s.model(), 1, 10, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(cell(s.model(), 1, 12, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

    // Counted from the refresh that wrote them, 500 ms after the block.
    s.f.fake.clock.advance(5999);
    QCOMPARE(markedCells(s.model()).size(), 3);
    s.f.fake.clock.advance(1);
    QCOMPARE(markedCells(s.model()), QStringList());

    // A rebuilt list marks nothing, however much it differs.
    s.feed(sportBlock22());
    s.feed(sportUpdate22(true));
    QCOMPARE(s.model().CellText(1, 12), QStringLiteral("625,2"));
    QCOMPARE(markedCells(s.model()), QStringList());
}

void SpectatorWindowTest::marksShowOnlyAboveTheLayoutsScale() {
    Shown s;
    s.feed(sportBlock22());
    s.feed(sportUpdate22(false));
    QCOMPARE(markedCells(s.model()), QStringList());

    // The same marks show as soon as the window draws the list larger.
    s.frame.resize(1920, 1080);
    QCoreApplication::processEvents();
    QCOMPARE(markedCells(s.model()), (QStringList{"1,10", "1,12", "3,5"}));
}

void SpectatorWindowTest::statusBandPlace_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<double>("listScale");
    QTest::addColumn<QRect>("band");
    QTest::newRow("800 x 600: in the room the design leaves below the grid")
        << QRect(0, 0, 800, 578) << QRect(0, 0, 793, 529) << 1.0 << QRect(0, 533, 800, 22);
    QTest::newRow("a list twice the layout's size: a band twice as high")
        << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1010) << 46.0 / 24 << QRect(0, 1014, 1920, 42);
    QTest::newRow("a list that leaves no room: a band over its foot")
        << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080) << 47.0 / 24 << QRect(0, 1037, 1920, 43);
    QTest::newRow("less room below the grid than the band needs: over the foot")
        << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1200, 1000) << 1.5 << QRect(0, 991, 1280, 33);
    QTest::newRow("a small list on a large screen: the layout's band below it")
        << QRect(0, 0, 3840, 2160) << QRect(0, 0, 793, 529) << 1.0 << QRect(0, 533, 3840, 22);
}

void SpectatorWindowTest::statusBandPlace() {
    QFETCH(QRect, area);
    QFETCH(QRect, grid);
    QFETCH(double, listScale);
    QFETCH(QRect, band);
    QCOMPARE(StatusBand::place(area, grid, StatusBand::heightAt(listScale)), band);
}

void SpectatorWindowTest::aWindowALaneShortShowsALaneFewer() {
    // 800 x 600 with a 30-pixel panel: the frame 30 pixels lower than the layout's screen.
    Shown s(QSize(800, 570));
    s.feed(sportBlock22());
    GridView& grid = s.grid();
    // The layout's scale, a page of 20 lanes, and the band below the last of them.
    QCOMPARE(grid.rowHeight(0), 24);
    QCOMPARE(grid.viewport()->height(), 20 * 24);
    QCOMPARE(s.f.program.display().lanesShown(), std::optional<int>(20));
    const QRect band =
        StatusBand::place(s.window->widget()->rect(), grid.geometry(), StatusBand::heightAt(1.0));
    QVERIFY(band.top() > grid.geometry().bottom());
    QCOMPARE(s.window->statusBand().geometry(), band);

    // The page turns by the page it shows: lane 22 comes in as the last lane, lane 21 with it.
    SpectatorDisplay& display = s.f.program.display();
    scrollToNextPage(display.state(), display.paging(12), grid);
    QCoreApplication::processEvents();
    QCOMPARE(display.state().intScrollRad, qint16(22));
    QCOMPARE(grid.rowAt(0), 2);
    QCOMPARE(pagePosition(display.state().intScrollRad, 22, display.paging(12)).page, 2);

    // On the layout's own screen the layout's page comes back.
    s.frame.resize(800, 600);
    QCoreApplication::processEvents();
    QCOMPARE(s.f.program.display().lanesShown(), std::nullopt);
    QCOMPARE(grid.geometry(), QRect(0, 0, 793, 529));
}

void SpectatorWindowTest::captionBandInFullScreen() {
    Shown s(QSize(1920, 1080));
    s.feed(sportBlock22());
    CaptionBand& band = s.window->captionBand();
    // In a window the title bar has the caption.
    QVERIFY(!band.isVisible());
    s.window->setFullScreen(true);
    QCoreApplication::processEvents();
    QVERIFY(band.isVisible());
    QCOMPARE(band.text(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QCOMPARE(band.textFormat(), Qt::PlainText);
    QVERIFY(band.font().bold());
    // Above the column titles, and the list below it still a page of whole lanes.
    QCOMPARE(band.geometry().top(), 0);
    QCOMPARE(s.grid().geometry().top(), band.geometry().bottom() + 1);
    QCOMPARE(band.height(), CaptionBand::heightAt(s.grid().rowHeight(0) / 24.0));
    QVERIFY(s.window->statusBand().geometry().top() > s.grid().geometry().bottom());

    // It changes with the caption; text from the server is never markup.
    QStringList lines = sportLines22();
    lines[0] = QStringLiteral("<b>Final</b>|Sport|Dag 2|4|1|1|52");
    s.feed(blockOf(lines));
    QCOMPARE(band.text(), QStringLiteral("<b>Final</b> - Skjutlag 4 - Dag 2"));

    // Too long for one line: an ellipsis, the whole caption still the band's accessible name.
    lines[0] = QStringLiteral("%1|Sport|Dag 2|4|1|1|52").arg(QString(200, u'W'));
    s.feed(blockOf(lines));
    QVERIFY(band.text().endsWith(QChar(0x2026)));
    QVERIFY(QFontMetrics(band.font()).horizontalAdvance(band.text()) <= band.width());
    QCOMPARE(band.accessibleName(), s.window->caption());

    s.window->setFullScreen(false);
    QCoreApplication::processEvents();
    QVERIFY(!band.isVisible());
    QCOMPARE(s.grid().geometry().top(), 0);
}

void SpectatorWindowTest::phoneCodeOnTheBigScreen() {
    // About a hundredth of the screen's height a module: 11 pixels on a 1080-line screen.
    QCOMPARE(PhoneCode::modulePixelsFor(1080), 11);
    QCOMPARE(PhoneCode::modulePixelsFor(2160), 22);
    QCOMPARE(PhoneCode::modulePixelsFor(600), 6);

    Shown s(QSize(1920, 1080));
    StatusLine& status = s.f.program.statusLine();
    s.window->followStatus(status, QStringLiteral("Kvalvy"));
    status.connected();
    s.feed(sportBlock22());
    s.window->setFullScreen(true);
    QCoreApplication::processEvents();
    PhoneCode& code = s.window->phoneCode();
    // Without the web view no code.
    QVERIFY(!code.isVisible());
    status.setWebAddress(QStringLiteral("192.168.1.20:8080"));
    QCoreApplication::processEvents();
    QVERIFY(code.isVisible());
    QCOMPARE(code.modulePixels(), 11);
    QCOMPARE(code.accessibleName(), QStringLiteral("QR-kod för http://192.168.1.20:8080/"));
    auto* text = code.findChild<QLabel*>(QStringLiteral("phoneCodeText"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(), QStringLiteral("Listan i mobilen:\n192.168.1.20:8080"));
    // In the status band's corner, beside the list: neither over a lane nor over the band.
    const QRect grid = s.grid().geometry();
    QVERIFY(!code.geometry().intersects(grid));
    QVERIFY(!code.geometry().intersects(s.window->statusBand().geometry()));
    QCOMPARE(code.geometry().right(), s.window->widget()->rect().right());
    QVERIFY(code.geometry().bottom() < s.window->statusBand().geometry().top());
    // The option hides it; the list takes the room back.
    HallOptions options = s.f.program.display().hallOptions();
    options.phoneCodeShown = false;
    s.f.program.display().setHallOptions(options);
    s.window->hallOptionsChanged();
    QVERIFY(!code.isVisible());
    QCOMPARE(s.grid().geometry().width(), 1920);
}

void SpectatorWindowTest::marginKeepsTheEdgesFree() {
    Shown s(QSize(1920, 1080));
    s.feed(sportBlock22());
    HallOptions options;
    options.marginPercent = 5;
    s.f.program.display().setHallOptions(options);
    s.window->hallOptionsChanged();
    // In a window no margin.
    QCOMPARE(s.grid().geometry().topLeft(), QPoint(0, 0));
    s.window->setFullScreen(true);
    QCoreApplication::processEvents();
    const QRect inner = s.window->widget()->rect();
    const int dx = inner.width() * 5 / 100;
    const int dy = inner.height() * 5 / 100;
    QCOMPARE(dx, 96);
    const QRect free = inner.adjusted(dx, dy, -dx, -dy);
    QCOMPARE(s.window->captionBand().geometry().topLeft(), free.topLeft());
    QVERIFY(free.contains(s.grid().geometry()));
    QVERIFY(free.contains(s.window->statusBand().geometry()));
    QCOMPARE(s.grid().geometry().width(), free.width());
}

void SpectatorWindowTest::aChosenNumberOfLanesMakesTheTextLarger() {
    Shown s(QSize(1920, 1080));
    s.feed(sportBlock22());
    const int rowBefore = s.grid().rowHeight(0);
    HallOptions options;
    options.lanes = {PageLanes::Kind::Fixed, 10};
    s.f.program.display().setHallOptions(options);
    s.window->hallOptionsChanged();
    SpectatorDisplay& display = s.f.program.display();
    QCOMPARE(display.lanesShown(), std::optional<int>(10));
    QVERIFY(s.grid().rowHeight(0) > rowBefore * 3 / 2);
    QCOMPARE(s.grid().viewport()->height(), 10 * s.grid().rowHeight(0));
    // The 22 lanes take three pages of 10: lanes 1-10, 9-18, 13-22.
    QVERIFY(display.tmrFlyttaScrollbar().Enabled());
    QCOMPARE(pagePosition(1, 22, display.paging(12)).pages, 3);
    scrollToNextPage(display.state(), display.paging(12), s.grid());
    QCoreApplication::processEvents();
    QCOMPARE(display.state().intScrollRad, qint16(18));
    QCOMPARE(s.grid().rowAt(0), 8);
}

void SpectatorWindowTest::sponsorSlidesBetweenRounds() {
    QTemporaryDir folder;
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(folder.filePath(QStringLiteral("sponsor.png"))));
    Shown s(QSize(1920, 1080));
    StatusLine& status = s.f.program.statusLine();
    s.window->followStatus(status, QStringLiteral("Kvalvy"));
    status.connected();
    HallOptions options;
    options.slidesOn = true;
    options.slidesFolder = folder.path();
    options.slideSeconds = 8;
    options.slideEveryRounds = 1;
    s.f.program.display().setHallOptions(options);
    s.window->setFullScreen(true);
    s.feed(sportBlock22());
    QLabel& slide = s.window->slide();
    QVERIFY(!slide.isVisible());

    // The page timer goes round: the second page, then the first again.
    status.pageShown(2, 2);
    QVERIFY(!slide.isVisible());
    status.pageShown(1, 2);
    QVERIFY(slide.isVisible());
    QCOMPARE(slide.geometry(), s.window->widget()->rect());
    QCOMPARE(slide.pixmap().size(), QSize(400, 200));

    // A block during the picture: the list is refreshed underneath, seen when the picture ends.
    s.feed(sportUpdate22(false));
    QCOMPARE(s.model().CellText(1, 12), QStringLiteral("625,2"));
    QVERIFY(slide.isVisible());
    s.f.fake.clock.advance(8000 - 500);
    QVERIFY(!slide.isVisible());

    // A lost connection ends the next picture at once.
    status.pageShown(2, 2);
    status.pageShown(1, 2);
    QVERIFY(slide.isVisible());
    status.lost(20);
    QVERIFY(!slide.isVisible());
    QVERIFY(s.window->statusBand().warning());
}

QTEST_MAIN(SpectatorWindowTest)
#include "test_spectator_window.moc"
