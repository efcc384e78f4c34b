// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "display/spectator_display.h"

#include <QTest>

namespace {

const QString Competition = QStringLiteral("Länsmästerskap");
const QString PreviousCaption = QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1");

// What a header reading leaves behind.
struct Outcome {
    int error = 0;
    bool sammaLista = false;
    bool nyttRutnät = false;
    bool tiondelar = false;
    double gräns = 0.0;
    QString caption;
    QString type;
    int skjutlag = 0;
    QString tävling;
};

QString typeOf(const CompetitionState& state) {
    if (state.blnSport) {
        return QStringLiteral("Sport");
    }
    if (state.blnNat) {
        return QStringLiteral("Nat");
    }
    return state.blnMix ? QStringLiteral("Mix") : QStringLiteral("none");
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class HeaderReadingTest : public QObject {
    Q_OBJECT

private slots:
    void readsHeaderAfterSquadThreeOfSport_data();
    void readsHeaderAfterSquadThreeOfSport();
    void firstBlockWithUnknownTypeLeavesNoType();
    void errorBoxNamesProcedureNumberAndDescription();
    void refreshDecision_data();
    void refreshDecision();
    void threeFieldHeaderStillFillsWithOldType();
};

// The list on screen before each case: squad 3 of "Länsmästerskap", a Sport competition under
// the tenths rule, updated in place at the last refresh.
void HeaderReadingTest::readsHeaderAfterSquadThreeOfSport_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<Outcome>("expected");

    const Outcome inPlace{0, true,       false, true, 50.0, PreviousCaption, QStringLiteral("Sport"),
                          3, Competition};

    QTest::newRow("same squad, field 4 is 0: in place") << "Länsmästerskap|Sport|Dag 1|3|0|1|50" << inPlace;
    QTest::newRow("field 4 is 1: rebuilt")
        << "Länsmästerskap|Sport|Dag 1|3|1|0|50"
        << Outcome{0, false, false, false, 50.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("another squad: rebuilt")
        << "Länsmästerskap|Sport|Dag 2|4|0|0"
        << Outcome{0,       false, false,      false, 52.0, "Länsmästerskap - Skjutlag 4 - Dag 2",
                   "Sport", 4,     Competition};
    QTest::newRow("four fields: no box, rebuilt, marking kept")
        << "Länsmästerskap|Sport|Dag 1|3"
        << Outcome{0, false, false, true, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("three fields: error 9, caption, type and squad kept")
        << "Länsmästerskap|Nat|Dag 9"
        << Outcome{9, true, false, true, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("squad no number: error 13, in-place flag kept")
        << "Länsmästerskap|Nat|Dag 9|x|0"
        << Outcome{13, true, false, true, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("letter in field 4, number in field 5: error 13 after field 5 was read")
        << "Länsmästerskap|Nat|Dag 9|3|x|0|50"
        << Outcome{13, false, false, false, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("letter in field 4 of five fields: no box, rebuilt")
        << "Länsmästerskap|Sport|Dag 1|3|x"
        << Outcome{0, false, false, true, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("letter in field 5: error 13, marking kept")
        << "Länsmästerskap|Nat|Dag 9|3|0|y|50"
        << Outcome{13, true, false, true, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("empty field 6: error 13, threshold stays 52")
        << "Länsmästerskap|Nat|Dag 9|3|0|0|"
        << Outcome{13, true, false, false, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("six fields: threshold 52, no box")
        << "Länsmästerskap|Sport|Dag 1|3|0|0"
        << Outcome{0, true, false, false, 52.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("threshold with decimal comma")
        << "Länsmästerskap|Sport|Dag 1|3|0|1|48,5"
        << Outcome{0, true, false, true, 48.5, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("threshold with decimal point under a comma locale")
        << "Länsmästerskap|Sport|Dag 1|3|0|1|48.5"
        << Outcome{0, true, false, true, 48.5, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("name differing only in case: new columns")
        << "länsmästerskap|Nat|Dag 1|3|0|1|50"
        << Outcome{0, false,           true, true, 50.0, "länsmästerskap - Skjutlag 3 - Dag 1", "Nat",
                   3, "länsmästerskap"};
    QTest::newRow("type in other letter case keeps the type")
        << "Länsmästerskap|NAT|Dag 1|3|0|1|50"
        << Outcome{0, true, false, true, 50.0, PreviousCaption, "Sport", 3, Competition};
    QTest::newRow("squad beyond 16 bits: error 6 after caption and name")
        << "Länsmästerskap|Mix|Dag 1|70000|0|1|50"
        << Outcome{6,       false, false,      true, 50.0, "Länsmästerskap - Skjutlag 70000 - Dag 1",
                   "Sport", 3,     Competition};
    QTest::newRow("squad with decimal comma reads as the number")
        << "Länsmästerskap|Sport|Dag 1|3,0|0|1|50"
        << Outcome{0,       true, false,      true, 50.0, "Länsmästerskap - Skjutlag 3,0 - Dag 1",
                   "Sport", 3,    Competition};
}

void HeaderReadingTest::readsHeaderAfterSquadThreeOfSport() {
    QFETCH(QString, header);
    QFETCH(Outcome, expected);

    ProgramFixture<StandInTcpPeer> f;
    frmÅskådarbild& display = f.windows.loadDisplay();
    CompetitionState& state = f.program.display().state();
    state.strTävling = Competition;
    state.blnSport = true;
    state.blnTiondelar = true;
    display.setListOnScreen(3, true);
    f.windows.host.caption_ = PreviousCaption;

    display.Hämta_Tävlings_Inst({header, QString()});

    const Outcome actual{
        f.fake.dialogs.shown.isEmpty() ? 0 : f.fake.dialogs.shown.first().text.section(u' ', 1, 1).toInt(),
        display.blnSammaLista(),
        state.blnNyttRutnät,
        state.blnTiondelar,
        state.dblTiondelsGräns,
        f.windows.host.caption(),
        typeOf(state),
        display.intSkjutlag(),
        state.strTävling};
    QVERIFY(f.fake.dialogs.shown.size() <= 1);
    QCOMPARE(actual.error, expected.error);
    QCOMPARE(actual.sammaLista, expected.sammaLista);
    QCOMPARE(actual.nyttRutnät, expected.nyttRutnät);
    QCOMPARE(actual.tiondelar, expected.tiondelar);
    QCOMPARE(actual.gräns, expected.gräns);
    QCOMPARE(actual.caption, expected.caption);
    QCOMPARE(actual.type, expected.type);
    QCOMPARE(actual.skjutlag, expected.skjutlag);
    QCOMPARE(actual.tävling, expected.tävling);
    QCOMPARE(state.arrFält, header.split(u'|'));
}

void HeaderReadingTest::firstBlockWithUnknownTypeLeavesNoType() {
    ProgramFixture<StandInTcpPeer> f;
    frmÅskådarbild& display = f.windows.loadDisplay();
    display.Hämta_Tävlings_Inst({QStringLiteral("Kval|sport|Dag 1|1|0"), QString()});
    QCOMPARE(typeOf(f.program.display().state()), QStringLiteral("none"));
    QVERIFY(f.program.display().state().blnNyttRutnät);
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

void HeaderReadingTest::errorBoxNamesProcedureNumberAndDescription() {
    ProgramFixture<StandInTcpPeer> f;
    frmÅskådarbild& display = f.windows.loadDisplay();
    display.Hämta_Tävlings_Inst({QStringLiteral("Kval|Sport|Dag 1")});
    const QList<ShownMessage> expected{
        {QStringLiteral("frmÅskådarbild.Hämta_Tävlings_Inst: 9 Fältet finns inte"), QStringLiteral("Fel"),
         MsgIcon::Critical}};
    QCOMPARE(f.fake.dialogs.shown, expected);
}

// Which of new columns (Clear(true)), rebuilt rows (Clear()) and an update in place a refresh
// makes, after a first block of squad 3 has been shown.
void HeaderReadingTest::refreshDecision_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<bool>("newColumns");
    QTest::addColumn<bool>("rowsRebuilt");

    QTest::newRow("other competition: new columns and rows")
        << "Distriktsmästerskap|Sport|Dag 1|3|0" << true << true;
    QTest::newRow("other squad: rows rebuilt") << "Länsmästerskap|Sport|Dag 1|4|0" << false << true;
    QTest::newRow("same squad, field 4 is 1: rows rebuilt")
        << "Länsmästerskap|Sport|Dag 1|3|1" << false << true;
    QTest::newRow("same squad, field 4 absent: rows rebuilt")
        << "Länsmästerskap|Sport|Dag 1|3" << false << true;
    QTest::newRow("same squad, field 4 no number: rows rebuilt")
        << "Länsmästerskap|Sport|Dag 1|3|x" << false << true;
    QTest::newRow("same squad, field 4 is 0: in place") << "Länsmästerskap|Sport|Dag 1|3|0" << false << false;
    QTest::newRow("same squad, field 4 is 2: in place") << "Länsmästerskap|Sport|Dag 1|3|2" << false << false;
}

void HeaderReadingTest::refreshDecision() {
    QFETCH(QString, header);
    QFETCH(bool, newColumns);
    QFETCH(bool, rowsRebuilt);

    ProgramFixture<StandInTcpPeer> f;
    frmÅskådarbild& display = f.windows.loadDisplay();
    const QString lane =
        QStringLiteral("1|Skytt Ett|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585");
    display.TaRedaPåData({QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1"), lane, QString()});
    f.windows.grid.take();

    display.TaRedaPåData({header, lane, QString()});
    const QStringList calls = f.windows.grid.take();
    QCOMPARE(calls.contains(QStringLiteral("Clear(true)")), newColumns);
    QCOMPARE(calls.contains(QStringLiteral("Clear()")), rowsRebuilt);
}

void HeaderReadingTest::threeFieldHeaderStillFillsWithOldType() {
    ProgramFixture<StandInTcpPeer> f;
    frmÅskådarbild& display = f.windows.loadDisplay();
    const QString lane =
        QStringLiteral("1|Skytt Ett|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585");
    display.TaRedaPåData({QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1"), lane, QString()});
    f.windows.grid.take();

    display.TaRedaPåData({QStringLiteral("Länsmästerskap|Nat|Dag 1"), lane, QString()});
    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    // Still the Sport layout: the 60-shot total lands in column 12.
    QVERIFY(f.windows.grid.take().contains(
        QStringLiteral("SetCell(1, 12, 585, 2, -1, -1, 0, MS Sans Serif 12 bold)")));
}

QTEST_GUILESS_MAIN(HeaderReadingTest)
#include "test_header_reading.moc"
