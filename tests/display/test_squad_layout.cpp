// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "squad_list_fixture.h"

#include "platform/run_time_error.h"

#include <QTest>

#include <numeric>

// The display window's Load event, its fonts and the column layouts of the three competition types.
class SquadLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void loadSetsUpWindowGridAndFonts();
    void layouts_data();
    void layouts();
    void sportAfterMixLeavesNothingOfMix();
    void layoutFailureShowsBoxAndBuildsAgainNextTime();
};

namespace {

QString column(const char* key, const char* header, int alignment, int width) {
    const auto text = [](const char* value) {
        return value == nullptr ? QStringLiteral("-")
                                : QLatin1Char('"') + QString::fromUtf8(value) + QLatin1Char('"');
    };
    return QStringLiteral("AddColumn(%1, %2, %3, %4)")
        .arg(text(key), text(header), alignment < 0 ? QStringLiteral("-") : QString::number(alignment))
        .arg(width);
}

QStringList laneColumns(int namn, int förening, int klass) {
    return {column("Bana", "Bana", -1, 32), column("Namn", "Namn", -1, namn),
            column(nullptr, "Förening", -1, förening), column(nullptr, "Klass", -1, klass)};
}

QStringList resultColumns(int series, const QList<int>& totals) {
    QStringList columns;
    for (int k = 1; k <= series; ++k) {
        columns << column(nullptr, QByteArray::number(k).constData(), 2, 35);
    }
    for (const int shots : totals) {
        columns << column(nullptr, QByteArray::number(shots).constData(), 1, 50);
    }
    return columns;
}

const QStringList Start{QStringLiteral("Redraw(false)"), QStringLiteral("Clear(true)")};
const QStringList End{QStringLiteral("GridOptionA(true)"), QStringLiteral("GridOptionB(false)"),
                      QStringLiteral("Redraw(true)")};

// A grid that fails at its third column, as a toolkit that runs out of something might.
class FailingGrid final : public Grid {
public:
    void setRedraw(bool redraw) override { redraws.append(redraw); }
    void Clear(bool) override { m_columns = 0; }
    void AddColumn(const Column&) override {
        if (++m_columns == 3) {
            throw RunTimeError::overflow();
        }
    }
    void AddRow() override {}
    void setRowHeight(int, int) override {}
    void SetCell(int, int, const Value&) override {}
    void SetCell(int, int, const Value&, int, int, int, int, const QFont&) override {}
    [[nodiscard]] QString CellText(int, int) const override { return {}; }
    [[nodiscard]] int RowCount() const override { return 0; }
    [[nodiscard]] int ColumnCount() const override { return 0; }
    [[nodiscard]] QString ColumnTitle(int) const override { return {}; }
    [[nodiscard]] int CellForeColour(int, int) const override { return Default; }
    void setScrollToRow(int) override {}
    void RefreshView() override {}
    void setGridOptionA(bool) override {}
    void setGridOptionB(bool) override {}
    void setGridOptionC(int) override {}
    void setPlacement(int, int, int, int) override {}

    QList<bool> redraws;

private:
    int m_columns = 0;
};

} // namespace

void SquadLayoutTest::loadSetsUpWindowGridAndFonts() {
    ProgramFixture<StandInTcpPeer> f;
    f.program.appState().strIkonMapp = QStringLiteral("/opt/kvalvy/Grafik/Ikoner");
    f.program.settings().state().intTeckenStorlek = 10;
    frmÅskådarbild& display = f.windows.loadDisplay();

    QCOMPARE(f.windows.host.icon, QStringLiteral("/opt/kvalvy/Grafik/Ikoner/Skärm.ico"));
    QCOMPARE(f.windows.host.caption(), QStringLiteral("Skjutlagslista"));
    QVERIFY(f.program.display().state().blnÅskådarbildUppe);
    QCOMPARE(f.windows.grid.take(), QStringList{QStringLiteral("Placement(0, 0, 7935, 11895)")});
    QCOMPARE(display.intSkjutlag(), qint16(0));
    QVERIFY(!display.blnSammaLista());
    QVERIFY(display.fntNormal() && display.fntFet());
    QCOMPARE(RecordingGrid::fontText(*display.fntNormal()), QStringLiteral("MS Sans Serif 10"));
    QCOMPARE(RecordingGrid::fontText(*display.fntFet()), QStringLiteral("MS Sans Serif 10 bold"));

    display.Unload();
    QVERIFY(!f.program.display().state().blnÅskådarbildUppe);
}

void SquadLayoutTest::layouts_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("expected");
    // Whether the layout lets pending events run once, after its columns.
    QTest::addColumn<bool>("yields");

    QTest::newRow("Sport: 12 columns, series 1 to 6, totals 40 and 60")
        << "Sport" << Start + laneColumns(212, 147, 67) + resultColumns(6, {40, 60}) + End << true;
    QTest::newRow("Mix: option C 23, 14 columns, series 1 to 8, totals 40 and 60, no yield")
        << "Mix"
        << Start + QStringList{QStringLiteral("GridOptionC(23)")} + laneColumns(184, 117, 55) +
               resultColumns(8, {40, 60}) + End
        << false;
    QTest::newRow("Nat: 13 columns, series 1 to 8, total 40")
        << "Nat" << Start + laneColumns(204, 142, 60) + resultColumns(8, {40}) + End << true;
    QTest::newRow("no type known: no columns") << "" << Start + End << false;
}

void SquadLayoutTest::layouts() {
    QFETCH(QString, type);
    QFETCH(QStringList, expected);
    QFETCH(bool, yields);

    SquadListFixture f;
    f.program.display().state().blnSport = type == QStringLiteral("Sport");
    f.program.display().state().blnMix = type == QStringLiteral("Mix");
    f.program.display().state().blnNat = type == QStringLiteral("Nat");
    f.program.display().state().blnNyttRutnät = true;
    f.grid().take();

    // An event posted before the layout runs at its yield, and only there.
    int columnsAtYield = -1;
    QObject context;
    QMetaObject::invokeMethod(
        &context, [&] { columnsAtYield = static_cast<int>(f.grid().columns.size()); }, Qt::QueuedConnection);
    f.display().Skapa_rutnät_Skjutlagslista();

    QCOMPARE(f.grid().take(), expected);
    QVERIFY(!f.program.display().state().blnNyttRutnät);
    QCOMPARE(columnsAtYield, yields ? static_cast<int>(f.grid().columns.size()) : -1);
    if (!f.grid().columns.isEmpty()) {
        const int widths =
            std::accumulate(f.grid().columns.begin(), f.grid().columns.end(), 0,
                            [](int sum, const Grid::Column& c) { return sum + c.width.value_or(0); });
        QCOMPARE(widths, 768);
    }
}

void SquadLayoutTest::sportAfterMixLeavesNothingOfMix() {
    SquadListFixture f;
    f.refresh({QStringLiteral("Blandat|Mix|Dag 1|1|1")});
    f.refresh({QStringLiteral("Länsmästerskap|Sport|Dag 1|1|1")});

    QStringList headers;
    for (const Grid::Column& c : f.grid().columns) {
        headers << c.header.value_or(QString());
    }
    const QStringList sport{QStringLiteral("Bana"),  QStringLiteral("Namn"), QStringLiteral("Förening"),
                            QStringLiteral("Klass"), QStringLiteral("1"),    QStringLiteral("2"),
                            QStringLiteral("3"),     QStringLiteral("4"),    QStringLiteral("5"),
                            QStringLiteral("6"),     QStringLiteral("40"),   QStringLiteral("60")};
    QCOMPARE(headers, sport);
    QCOMPARE(f.grid().columns.at(1).width, std::optional<int>(212));
}

void SquadLayoutTest::layoutFailureShowsBoxAndBuildsAgainNextTime() {
    ProgramFixture<StandInTcpPeer> f;
    FailingGrid grid;
    FakeDisplayHost host;
    frmÅskådarbild display(f.program.display(), grid, host);
    display.Load();
    display.TaRedaPåData({QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1"),
                          QStringLiteral("1|Anna Lindqvist|Borås PK|Dam|Sport|60|0|0|0|0|0|0|0|0|0|0"),
                          QString()});

    const QList<ShownMessage> box{
        {QStringLiteral("Talet är utanför tillåtet intervall 6"), QStringLiteral("Kvalvy"), MsgIcon::None}};
    QCOMPARE(f.fake.dialogs.shown, box);
    QVERIFY(f.program.display().state().blnNyttRutnät);
    // Drawing stays off after the failed layout until the fill switches it on again.
    QCOMPARE(grid.redraws, (QList<bool>{false, false, true}));
}

QTEST_GUILESS_MAIN(SquadLayoutTest)
#include "test_squad_layout.moc"
