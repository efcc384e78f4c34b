#include "squad_list_fixture.h"

#include "display/page_turning.h"
#include "display/spectator_window.h"
#include "display/status_band.h"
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
    void statusBandPlace_data();
    void statusBandPlace();

private:
    // A frame of the program's size, with a menu bar as the program's has, and the window inside.
    struct Shown {
        SquadListFixture f;
        QMainWindow frame;
        QMdiArea* area = new QMdiArea(&frame);
        QPointer<SpectatorWindow> window;
        Shown();
        void feed(const QByteArray& block);
        [[nodiscard]] GridView& grid() const { return window->grid(); }
        [[nodiscard]] GridModel& model() const { return window->grid().gridModel(); }
    };
};

namespace {

// Squad 3 of a Sport competition under the tenths rule: 22 lanes, lane 2 empty.
QByteArray sportBlock22() {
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
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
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

SpectatorWindowTest::Shown::Shown() {
    f.windows.closeDisplay();
    f.program.display().state().blnNyttRutnät = true;
    frame.menuBar()->addMenu(QStringLiteral("&Arkiv"));
    frame.setCentralWidget(area);
    frame.resize(800, 600);
    frame.show();
    // As the program's frame opens it: the window is maximised by its design.
    window = new SpectatorWindow(f.program.display());
    area->addSubWindow(window);
    window->show();
}

void SpectatorWindowTest::Shown::feed(const QByteArray& block) {
    // As reception hands a block over: the refresh runs 500 ms later.
    f.program.link().reception().receive(block, f.fake.clock.now(), false);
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

    flyttaScrollbar(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
    QCoreApplication::processEvents();
    QCOMPARE(s.f.program.display().state().intScrollRad, qint16(22));
    // The least scrolling: row 22 becomes the last row shown, row 2 the first.
    QVERIFY(grid.viewport()->rect().contains(grid.visualRect(s.model().index(21, 0))));
    QCOMPARE(grid.rowAt(0), 1);

    flyttaScrollbar(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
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
    flyttaScrollbar(s.f.program.display().state(), s.f.program.settings().state().intTeckenStorlek, grid);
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

void SpectatorWindowTest::statusBandPlace_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("grid");
    QTest::addColumn<QRect>("band");
    QTest::newRow("800 x 600: in the room the design leaves below the grid")
        << QRect(0, 0, 800, 578) << QRect(0, 0, 793, 529) << QRect(0, 533, 800, 22);
    QTest::newRow("a list that fills the screen: a band over its foot")
        << QRect(0, 0, 1920, 1080) << QRect(0, 0, 1920, 1080) << QRect(0, 1047, 1920, 33);
    QTest::newRow("less room below the grid than the band needs: over the foot")
        << QRect(0, 0, 1280, 1024) << QRect(0, 0, 1200, 1000) << QRect(0, 992, 1280, 32);
    QTest::newRow("room enough below a small list on a large screen")
        << QRect(0, 0, 3840, 2160) << QRect(0, 0, 793, 529) << QRect(0, 533, 3840, 67);
}

void SpectatorWindowTest::statusBandPlace() {
    QFETCH(QRect, area);
    QFETCH(QRect, grid);
    QFETCH(QRect, band);
    QCOMPARE(StatusBand::place(area, grid), band);
}

QTEST_MAIN(SpectatorWindowTest)
#include "test_spectator_window.moc"
