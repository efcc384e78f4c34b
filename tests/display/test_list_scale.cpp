// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/list_scale.h"

#include <QTest>

#include <cmath>

// The scale of the squad list for windows of every size: the layout's own figures where no larger
// step fits, the largest step that fits above that, and how the width beyond the scaled columns
// is handed out.
class ListScaleTest : public QObject {
    Q_OBJECT

private slots:
    void fit_data();
    void fit();
    void aPageAlwaysFitsAndTheNextStepNever_data();
    void aPageAlwaysFitsAndTheNextStepNever();
    void lanesPerPage_data();
    void lanesPerPage();
    void pagingArithmetic_data();
    void pagingArithmetic();
};

namespace {

using Widths = QList<int>;

const Widths Sport{32, 212, 147, 67, 35, 35, 35, 35, 35, 35, 50, 50};
const Widths Mix{32, 184, 117, 55, 35, 35, 35, 35, 35, 35, 35, 35, 50, 50};
const Widths Nat{32, 204, 142, 60, 35, 35, 35, 35, 35, 35, 35, 35, 50};

// What a wide face needs at size 12 for the title "Bana", a series such as "104,9" and a bold
// total such as "624,2", margins included: more than the layout gives each of them.
Widths needsOf(const Widths& layout) {
    Widths needs;
    for (int column = 1; column <= layout.size(); ++column) {
        const int width = layout.at(column - 1);
        needs << (column == 1 ? 49 : width == 35 ? 53 : width == 50 ? 58 : 0);
    }
    return needs;
}

ListWindow windowOf(QSize area, int fontSize, const Widths& layout, int scrollBarRoom, const Widths& needs,
                    const Widths& wholes = {}) {
    ListWindow window;
    window.area = area;
    window.fontSize = fontSize;
    window.designWidths.assign(layout.begin(), layout.end());
    window.scrollBarRoom = scrollBarRoom;
    if (!needs.isEmpty()) {
        window.need = [needs](int column, double scale) {
            return static_cast<int>(std::lround(needs.at(column - 1) * scale));
        };
    }
    if (!wholes.isEmpty()) {
        window.whole = [wholes](int column, double scale) {
            return static_cast<int>(std::lround(wholes.at(column - 1) * scale));
        };
    }
    return window;
}

// The whole outcome in one line: every figure the window draws the list with.
QString describe(const ListScale& scale) {
    QStringList columns;
    for (const int width : scale.columnWidths) {
        columns << QString::number(width);
    }
    return QStringLiteral("row %1, header %2, %3 lanes, font %4, titles %5, grid %6 x %7, columns %8")
        .arg(scale.rowHeight)
        .arg(scale.headerHeight)
        .arg(scale.lanesPerPage)
        .arg(scale.listPointSize)
        .arg(scale.titlePointSize)
        .arg(scale.grid.width())
        .arg(scale.grid.height())
        .arg(columns.join(QLatin1Char(' ')));
}

} // namespace

void ListScaleTest::fit_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<Widths>("layout");
    QTest::addColumn<int>("scrollBarRoom");
    QTest::addColumn<Widths>("needs");
    QTest::addColumn<Widths>("wholes");
    QTest::addColumn<QString>("expected");

    const int room = 25;
    // The program's frame maximised on 800 x 600 leaves its display window 800 x 581.
    QTest::newRow("800 x 600 screen, size 12, Sport: the layout to the pixel")
        << QSize(800, 581) << 12 << Sport << room << needsOf(Sport) << Widths{}
        << "row 24, header 23, 21 lanes, font 12, titles 12, grid 793 x 529, "
           "columns 32 212 147 67 35 35 35 35 35 35 50 50";
    QTest::newRow("800 x 600 screen, size 10, Mix: the layout to the pixel")
        << QSize(800, 581) << 10 << Mix << room << needsOf(Mix) << Widths{}
        << "row 20, header 23, 25 lanes, font 10, titles 12, grid 793 x 529, "
           "columns 32 184 117 55 35 35 35 35 35 35 35 35 50 50";
    QTest::newRow("the whole 800 x 600 screen with a scroll bar: still the layout")
        << QSize(800, 600) << 12 << Nat << room << Widths{} << Widths{}
        << "row 24, header 23, 21 lanes, font 12, titles 12, grid 793 x 529, "
           "columns 32 204 142 60 35 35 35 35 35 35 35 35 50";
    QTest::newRow("the frame's own size on a larger screen: too narrow for the next step")
        << QSize(808, 561) << 12 << Sport << room << Widths{} << Widths{}
        << "row 24, header 23, 21 lanes, font 12, titles 12, grid 793 x 529, "
           "columns 32 212 147 67 35 35 35 35 35 35 50 50";
    QTest::newRow("a window smaller than the layout shows the layout as it is")
        << QSize(640, 480) << 12 << Sport << room << Widths{} << Widths{}
        << "row 24, header 23, 21 lanes, font 12, titles 12, grid 793 x 529, "
           "columns 32 212 147 67 35 35 35 35 35 35 50 50";
    QTest::newRow("before any layout: the scale alone")
        << QSize(1920, 1080) << 12 << Widths{} << 0 << Widths{} << Widths{}
        << "row 49, header 47, 21 lanes, font 24.5, titles 24.5, grid 1920 x 1078, columns ";

    QTest::newRow("1280 x 1024 maximised: the width limits the scale")
        << QSize(1280, 1005) << 12 << Sport << room << Widths{} << Widths{}
        << "row 39, header 37, 21 lanes, font 19.5, titles 19.5, grid 1280 x 858, "
           "columns 52 348 242 109 57 57 57 57 57 57 81 81";
    QTest::newRow("1920 x 1080 full screen, Sport: the height limits it, the rest goes to names")
        << QSize(1920, 1080) << 12 << Sport << 0 << Widths{} << Widths{}
        << "row 49, header 47, 21 lanes, font 24.5, titles 24.5, grid 1920 x 1078, "
           "columns 65 642 446 137 71 71 71 71 71 71 102 102";
    QTest::newRow("1920 x 1080 full screen, Sport: results and titles get what they need first")
        << QSize(1920, 1080) << 12 << Sport << 0 << needsOf(Sport) << Widths{}
        << "row 49, header 47, 21 lanes, font 24.5, titles 24.5, grid 1920 x 1078, "
           "columns 100 471 328 137 108 108 108 108 108 108 118 118";
    QTest::newRow("1920 x 1080 full screen, Mix: too little for every need, each its share")
        << QSize(1920, 1080) << 12 << Mix << 0 << needsOf(Mix) << Widths{}
        << "row 49, header 47, 21 lanes, font 24.5, titles 24.5, grid 1920 x 1078, "
           "columns 100 376 239 112 108 108 108 107 107 107 107 107 117 117";
    QTest::newRow("1920 x 1080 full screen, size 10, Nat: 25 lanes")
        << QSize(1920, 1080) << 10 << Nat << 0 << Widths{} << Widths{}
        << "row 41, header 47, 25 lanes, font 20.5, titles 24.6, grid 1920 x 1074, "
           "columns 66 620 432 123 72 72 72 72 72 72 72 72 103";
    // Short names and clubs at 1280 x 1024, where the scaled columns leave 3 pixels to spare.
    const Widths shortNames{0, 120, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Widths longNames{0, 300, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("1280 x 1024 full screen: short names give up the room the titles and results lack")
        << QSize(1280, 980) << 12 << Sport << 0 << needsOf(Sport) << shortNames
        << "row 40, header 38, 21 lanes, font 20, titles 20, grid 1280 x 880, "
           "columns 82 209 155 112 88 88 88 88 88 88 97 97";
    QTest::newRow("1280 x 1024 full screen: names that fill their columns give up nothing")
        << QSize(1280, 980) << 12 << Sport << 0 << needsOf(Sport) << longNames
        << "row 40, header 38, 21 lanes, font 20, titles 20, grid 1280 x 880, "
           "columns 54 353 245 112 59 59 58 58 58 58 83 83";
    QTest::newRow("3840 x 2160 full screen")
        << QSize(3840, 2160) << 12 << Sport << 0 << Widths{} << Widths{}
        << "row 98, header 94, 21 lanes, font 49, titles 49, grid 3840 x 2154, "
           "columns 131 1281 888 274 143 143 143 143 143 143 204 204";
    QTest::newRow("a narrow, tall window: the width limits it, the grid keeps its page's height")
        << QSize(1080, 1920) << 12 << Sport << 0 << Widths{} << Widths{}
        << "row 33, header 32, 21 lanes, font 16.5, titles 16.5, grid 1080 x 727, "
           "columns 44 306 212 92 48 48 48 48 48 48 69 69";
    QTest::newRow("a wide, short window: the height limits it")
        << QSize(1920, 600) << 12 << Sport << room << Widths{} << Widths{}
        << "row 27, header 26, 21 lanes, font 13.5, titles 13.5, grid 1920 x 595, "
           "columns 36 849 589 75 39 39 39 39 39 39 56 56";
}

void ListScaleTest::fit() {
    QFETCH(QSize, area);
    QFETCH(int, fontSize);
    QFETCH(Widths, layout);
    QFETCH(int, scrollBarRoom);
    QFETCH(Widths, needs);
    QFETCH(Widths, wholes);
    QFETCH(QString, expected);

    const ListScale scale = fitList(windowOf(area, fontSize, layout, scrollBarRoom, needs, wholes));
    QCOMPARE(describe(scale), expected);
    QCOMPARE(scale.isDesign(), scale.rowHeight == (fontSize == 10 ? 20 : 24));
}

void ListScaleTest::aPageAlwaysFitsAndTheNextStepNever_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("fontSize");

    for (const QSize area : {QSize(1024, 749), QSize(1366, 749), QSize(1600, 1181), QSize(2560, 1421),
                             QSize(1200, 1900), QSize(3000, 900), QSize(7680, 4320)}) {
        for (const int fontSize : {12, 10}) {
            const QByteArray name = QByteArray::number(area.width()) + " x " +
                                    QByteArray::number(area.height()) + ", size " +
                                    QByteArray::number(fontSize);
            QTest::newRow(name.constData()) << area << fontSize;
        }
    }
}

void ListScaleTest::aPageAlwaysFitsAndTheNextStepNever() {
    QFETCH(QSize, area);
    QFETCH(int, fontSize);

    for (const Widths& layout : {Sport, Mix, Nat}) {
        const ListWindow window = windowOf(area, fontSize, layout, 25, needsOf(layout));
        const ListScale scale = fitList(window);
        QVERIFY(!scale.isDesign());
        const int page = scale.headerHeight + scale.lanesPerPage * scale.rowHeight + 2;
        QVERIFY2(page <= scale.grid.height() && scale.grid.height() <= area.height(),
                 qPrintable(describe(scale)));
        int widths = 0;
        for (const int width : scale.columnWidths) {
            widths += width;
        }
        QCOMPARE(widths + 25, area.width());

        // One more pixel of row height would not fit: a page too high, or the scaled columns too wide.
        const int designRow = fontSize == 10 ? 20 : 24;
        const int larger = scale.rowHeight + 1;
        const auto scaled = [&](int pixels) {
            return (2 * pixels * larger + designRow) / (2 * designRow);
        };
        int largerWidths = 25;
        for (const int width : layout) {
            largerWidths += scaled(width);
        }
        const int largerPage = scaled(23) + scale.lanesPerPage * larger + 2;
        QVERIFY2(largerPage > area.height() || largerWidths > area.width(), qPrintable(describe(scale)));
    }
}

void ListScaleTest::lanesPerPage_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<Widths>("layout");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    const int design = int(PageLanes::Kind::Design);
    const int all = int(PageLanes::Kind::AllThatFit);
    const int fixed = int(PageLanes::Kind::Fixed);
    // The display window's area on 800 x 600 (the frame maximised), and with a 30-pixel panel.
    QTest::newRow("800 x 600, all that fit: the layout's page, the band below it")
        << QSize(800, 578) << 12 << Sport << all << 0
        << "row 24, header 23, 21 lanes, font 12, titles 12, grid 793 x 529, "
           "columns 32 212 147 67 35 35 35 35 35 35 50 50";
    QTest::newRow("800 x 600 with a panel, size 12: a lane fewer, so that the band covers none")
        << QSize(800, 548) << 12 << Sport << all << 0
        << "row 24, header 23, 20 lanes, font 12, titles 12, grid 793 x 505, "
           "columns 32 212 147 67 35 35 35 35 35 35 50 50";
    QTest::newRow("800 x 600 with a panel, size 10: a lane fewer")
        << QSize(800, 548) << 10 << Nat << design << 0
        << "row 20, header 23, 24 lanes, font 10, titles 12, grid 793 x 505, "
           "columns 32 204 142 60 35 35 35 35 35 35 35 35 50";
    QTest::newRow("portrait 1080 x 1920 full screen: the width sets the scale, the height the lanes")
        << QSize(1080, 1920) << 12 << Sport << all << 0
        << "row 33, header 32, 56 lanes, font 16.5, titles 16.5, grid 1080 x 1882, "
           "columns 44 306 212 92 48 48 48 48 48 48 69 69";
    QTest::newRow("portrait 1080 x 1920, only the layout's page")
        << QSize(1080, 1920) << 12 << Sport << design << 0
        << "row 33, header 32, 21 lanes, font 16.5, titles 16.5, grid 1080 x 727, "
           "columns 44 306 212 92 48 48 48 48 48 48 69 69";
    QTest::newRow("1920 x 1080 full screen, all that fit: the band's room, and none for a 22nd lane")
        << QSize(1920, 1080) << 12 << Sport << all << 0
        << "row 46, header 44, 21 lanes, font 23, titles 23, grid 1920 x 1012, "
           "columns 61 671 466 128 67 67 67 67 67 67 96 96";
    QTest::newRow("1920 x 1080, 15 lanes: the height alone sets the scale, names narrowed to fit")
        << QSize(1920, 1080) << 12 << Nat << fixed << 15
        << "row 63, header 60, 15 lanes, font 31.5, titles 31.5, grid 1920 x 1007, "
           "columns 84 479 332 158 92 92 92 92 92 92 92 92 131";
    QTest::newRow("1920 x 1080, 7 lanes: names narrowed, then the series give way")
        << QSize(1920, 1080) << 12 << Sport << fixed << 7
        << "row 121, header 116, 7 lanes, font 60.5, titles 60.5, grid 1920 x 965, "
           "columns 161 541 376 338 0 0 0 0 0 0 252 252";
    QTest::newRow("800 x 600, 25 lanes at size 12: smaller than the layout")
        << QSize(800, 578) << 12 << Sport << fixed << 25
        << "row 21, header 20, 25 lanes, font 10.5, titles 10.5, grid 800 x 547, "
           "columns 28 244 170 59 31 31 31 31 31 31 44 44";
    QTest::newRow("a fixed page below three lanes is three; without the series still too wide: all narrowed")
        << QSize(800, 578) << 12 << Sport << fixed << 1
        << "row 117, header 112, 3 lanes, font 58.5, titles 58.5, grid 800 x 465, "
           "columns 73 192 133 151 0 0 0 0 0 0 113 113";
}

void ListScaleTest::lanesPerPage() {
    QFETCH(QSize, area);
    QFETCH(int, fontSize);
    QFETCH(Widths, layout);
    QFETCH(int, kind);
    QFETCH(int, count);
    QFETCH(QString, expected);

    ListWindow window = windowOf(area, fontSize, layout, area.width() > 800 ? 0 : 25, Widths{});
    window.lanes = {PageLanes::Kind(kind), count};
    // The status band's room, as the display window keeps it.
    window.roomBelow = [](double scale) {
        return std::max(22, static_cast<int>(22 * scale)) + 4;
    };
    const ListScale scale = fitList(window);
    QCOMPARE(describe(scale), expected);
    // The page and the room below it fit the area, whatever the page.
    if (scale.grid.height() <= area.height()) {
        QVERIFY(scale.grid.height() + window.roomBelow(scale.factor) <= area.height());
    }
    int widths = 0;
    for (const int width : scale.columnWidths) {
        widths += width;
    }
    QVERIFY(widths + window.scrollBarRoom <= std::max(area.width(), 793));
}

void ListScaleTest::pagingArithmetic_data() {
    QTest::addColumn<int>("lanes");
    QTest::addColumn<int>("firstTarget");
    QTest::addColumn<int>("step");
    QTest::newRow("size 12's page, as designed") << 21 << 40 << 19;
    QTest::newRow("size 10's page, as designed") << 25 << 48 << 23;
    QTest::newRow("a lane fewer at size 12") << 20 << 38 << 18;
    QTest::newRow("7 lanes") << 7 << 12 << 5;
    QTest::newRow("a portrait page of 55") << 55 << 108 << 53;
    QTest::newRow("fewer than three lanes pages as three") << 2 << 4 << 1;
}

void ListScaleTest::pagingArithmetic() {
    QFETCH(int, lanes);
    QFETCH(int, firstTarget);
    QFETCH(int, step);
    const listdesign::Paging paging = listdesign::pagingFor(lanes);
    QCOMPARE(paging.rowsShown, std::max(3, lanes));
    QCOMPARE(paging.firstTarget, firstTarget);
    QCOMPARE(paging.step, step);
    // The table's rows are the arithmetic's own.
    for (const listdesign::FontDesign& design : listdesign::FontDesigns) {
        if (design.lanesPerPage == lanes) {
            QCOMPARE(listdesign::pagingOf(design), paging);
        }
    }
}

QTEST_MAIN(ListScaleTest)
#include "test_list_scale.moc"
