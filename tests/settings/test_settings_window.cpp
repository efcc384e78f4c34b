// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_platform.h"
#include "fake_windows.h"
#include "real_program.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "platform/qt_tcp_peer.h"
#include "platform/twips_rect.h"
#include "settings/settings_window.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString WaitingText = QStringLiteral("Väntar på svar från Server datorn!");
const QString Countdown20 =
    QStringLiteral("Kvalnet Klient  Ingen kontakt med servern!!  Försöker koppla upp igen om 20 s");
const std::optional<QByteArray> NoFile;
const ShownMessage NameMissing{QStringLiteral("Du måste fylla i datornamnet på servern!"),
                               QStringLiteral("Tomma fält"), MsgIcon::Critical};

QByteArray threeSettings(const QByteArray& storlek, const QByteArray& skjutlagslista,
                         const QByteArray& server) {
    return "[Teckensnitt]\r\nStorlek=" + storlek + "\r\n\r\n[Tider]\r\nSkjutlagslista=" + skjutlagslista +
           "\r\n\r\n[Server]\r\nRemoteDatornamn=" + server + "\r\n";
}

// The settings window over a program whose folders are those that start-up sets, the data folder
// a temporary one. The window stands in a shown and active top-level window of its own, so that
// the focus moves as it does on screen.
class Harness {
public:
    explicit Harness(Program& program)
        : m_program(program) {
        AppState& state = program.appState();
        state.strAppTitel = QStringLiteral("Kvalvy");
        state.strDataMapp = m_data.path();
        state.strIkonMapp = QStringLiteral(KVALVY_ICON_FOLDER);
    }

    [[nodiscard]] QString iniPath() const { return m_data.filePath(QStringLiteral("Kvalvy.ini")); }
    void writeIni(const QByteArray& bytes) const {
        QFile file(iniPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the INI file of a test");
        }
    }
    [[nodiscard]] std::optional<QByteArray> iniBytes() const {
        QFile file(iniPath());
        if (!file.open(QIODevice::ReadOnly)) {
            return NoFile;
        }
        return file.readAll();
    }

    // Loads the window; true once its top-level window is active.
    bool open() {
        m_top = std::make_unique<QWidget>();
        m_window = new frmInställningar(m_program.settings(), m_top.get());
        m_unloaded = std::make_unique<QSignalSpy>(m_window, &frmInställningar::unloaded);
        m_top->resize(m_window->size());
        m_top->show();
        m_top->activateWindow();
        return QTest::qWaitForWindowActive(m_top.get());
    }
    [[nodiscard]] frmInställningar& window() const { return *m_window; }
    template <typename Control> [[nodiscard]] Control& control(const QString& name) const {
        auto* found = m_window->findChild<Control*>(name);
        if (found == nullptr) {
            qFatal("no control %s", qPrintable(name));
        }
        return *found;
    }
    [[nodiscard]] QLineEdit& interval() const {
        return control<QLineEdit>(QStringLiteral("txtSkjutlagSekunder"));
    }
    [[nodiscard]] QLineEdit& server() const {
        return control<QLineEdit>(QStringLiteral("txtRemoteDatornamn"));
    }
    [[nodiscard]] QPushButton& anslut() const { return control<QPushButton>(QStringLiteral("cmdAnslut")); }
    [[nodiscard]] QPushButton& avsluta() const { return control<QPushButton>(QStringLiteral("cmdAvsluta")); }
    [[nodiscard]] QRadioButton& size10() const { return control<QRadioButton>(QStringLiteral("optSize10")); }
    [[nodiscard]] QRadioButton& size12() const { return control<QRadioButton>(QStringLiteral("optSize12")); }
    [[nodiscard]] QLabel& status() const { return control<QLabel>(QStringLiteral("lblStatusTCP")); }
    [[nodiscard]] int unloads() const { return int(m_unloaded->count()); }
    [[nodiscard]] QString focused() const {
        return QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->objectName() : QString();
    }

private:
    Program& m_program;
    QTemporaryDir m_data;
    std::unique_ptr<QWidget> m_top;
    frmInställningar* m_window = nullptr;
    std::unique_ptr<QSignalSpy> m_unloaded;
};

// The program on virtual time with a stand-in socket, and its settings window.
struct VirtualSetup {
    ProgramFixture<StandInTcpPeer> f;
    Harness h{f.program};
    VirtualSetup(const std::optional<QByteArray>& ini, bool connected) {
        if (ini) {
            h.writeIni(*ini);
        }
        f.program.link().state().blnAnsluten = connected;
        f.peer.answerConnect = true;
    }
};

using OperatorAction = std::function<void(Harness&)>;
using BoxAction = std::function<void(QLineEdit&)>;

} // namespace

Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(OperatorAction)
Q_DECLARE_METATYPE(BoxAction)

namespace QTest {
template <> char* toString(const std::optional<QByteArray>& bytes) {
    return bytes ? QTest::toString(*bytes) : qstrdup("no file");
}
template <> char* toString(const ShownMessage& message) {
    return qstrdup(qPrintable(message.text + QStringLiteral(" / ") + message.title));
}
} // namespace QTest

class SettingsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheStoredSettings_data();
    void loadShowsTheStoredSettings();
    void controlsStandAsDesigned_data();
    void controlsStandAsDesigned();
    void iconComesFromTheIconFolder_data();
    void iconComesFromTheIconFolder();

    void blankServerNameStoresNothing_data();
    void blankServerNameStoresNothing();
    void confirmingStoresAndOpensTheDisplay_data();
    void confirmingStoresAndOpensTheDisplay();
    void cmdAnslutOfTheConnectedMode_data();
    void cmdAnslutOfTheConnectedMode();
    void cmdAvslutaActsOnTheStateAtTheClick_data();
    void cmdAvslutaActsOnTheStateAtTheClick();
    void closeBoxRunsNoCode();
    void failureInTheConfirmationIsShownAndEnds_data();
    void failureInTheConfirmationIsShownAndEnds();

    void editingTheIntervalBox_data();
    void editingTheIntervalBox();
    void serverBoxTakesEveryCharacter();
    void leavingTheIntervalBox_data();
    void leavingTheIntervalBox();
    void accessKeysPressTheirButtonsBeforeTheFramesMenu_data();
    void accessKeysPressTheirButtonsBeforeTheFramesMenu();
    void accessKeyLeavesTheIntervalBoxBeforePressing_data();
    void accessKeyLeavesTheIntervalBoxBeforePressing();
    void enterPressesTheFocusedButton();
    void enterMovesTheFocus_data();
    void enterMovesTheFocus();
    void firstFocusGoesWhereTheOperatorTypes_data();
    void firstFocusGoesWhereTheOperatorTypes();
    void boxesAreNamedByTheirLabels();

    void serverThatNeverAnswersFailsAfterFiveSeconds();
    void windowStaysUsableDuringTheWait();
    void confirmingAgainstALocalServerOpensTheDisplay();
    void confirmingAgainstARefusedPortStartsTheCountdown();
};

void SettingsWindowTest::loadShowsTheStoredSettings_data() {
    QTest::addColumn<std::optional<QByteArray>>("ini");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("size12");

    QTest::newRow("no file gives 30, an empty name and 12") << std::optional<QByteArray>() << "30"
                                                            << "" << true;
    QTest::newRow("stored values are shown")
        << std::optional<QByteArray>(
               "[Tider]\r\nSkjutlagslista=45\r\n[Server]\r\nRemoteDatornamn=kvalnet-server\r\n"
               "[Teckensnitt]\r\nStorlek=10\r\n")
        << "45"
        << "kvalnet-server" << false;
    QTest::newRow("Storlek 11 leaves 12 selected")
        << std::optional<QByteArray>("[Teckensnitt]\r\nStorlek=11\r\n") << "30"
        << "" << true;
    QTest::newRow("Storlek 010 is not exactly 10 and leaves 12")
        << std::optional<QByteArray>("[Teckensnitt]\r\nStorlek=010\r\n") << "30"
        << "" << true;
    QTest::newRow("an interval that is no number is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=abc\r\n") << "30"
        << "" << true;
    QTest::newRow("an interval with a letter after its digits is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=3x\r\n") << "30"
        << "" << true;
    QTest::newRow("an empty interval is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=\r\n") << "30"
        << "" << true;
    QTest::newRow("an interval of blanks is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=   \r\n") << "30"
        << "" << true;
    QTest::newRow("an interval whose milliseconds do not fit 32 bits is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=2147484\r\n") << "30"
        << "" << true;
    QTest::newRow("the longest interval that fits is shown as it stands")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=2147483\r\n") << "2147483"
        << "" << true;
    QTest::newRow("an interval of 0 is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=0\r\n") << "30"
        << "" << true;
    QTest::newRow("a negative interval is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=-5\r\n") << "30"
        << "" << true;
    QTest::newRow("half a second is shown as 30")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=0,5\r\n") << "30"
        << "" << true;
    QTest::newRow("one second is shown as it stands")
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=1\r\n") << "1"
        << "" << true;
}

void SettingsWindowTest::loadShowsTheStoredSettings() {
    QFETCH(std::optional<QByteArray>, ini);
    QFETCH(QString, interval);
    QFETCH(QString, server);
    QFETCH(bool, size12);
    VirtualSetup s(ini, false);
    QVERIFY(s.h.open());

    QCOMPARE(s.h.interval().text(), interval);
    QCOMPARE(s.h.server().text(), server);
    QCOMPARE(s.h.size12().isChecked(), size12);
    QCOMPARE(s.h.size10().isChecked(), !size12);
    QCOMPARE(s.f.program.settings().ini().ini().Path(), s.h.iniPath());
    QCOMPARE(s.h.iniBytes(), ini); // loading writes nothing
    QCOMPARE(s.h.window().windowTitle(), QStringLiteral("Inställningar"));
    QVERIFY(s.h.server().isEnabled());
    QCOMPARE(s.h.anslut().text(), QStringLiteral("&Anslut"));
    QCOMPARE(s.h.avsluta().text(), QStringLiteral("A&vsluta"));
}

void SettingsWindowTest::controlsStandAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("place");

    const auto row = [](const char* name, const QString& text, const QString& toolTip, QRect place) {
        QTest::newRow(name) << QString::fromUtf8(name) << text << toolTip << place;
    };
    row("frmFontSize", QStringLiteral("Teckenstorlek"), QString(), twipsRect(180, 300, 3375, 1215));
    row("optSize10", QStringLiteral("10 (Då får det plats 25 banor.)"),
        QStringLiteral("Teckenstorlek 10 på listan som visas."), twipsRect(240, 360, 2595, 255));
    row("optSize12", QStringLiteral("12 (Då får det plats 21 banor.)"),
        QStringLiteral("Teckenstorlek 12 på listan som visas."), twipsRect(240, 780, 2835, 255));
    row("Line1", QString(), QString(), twipsRect(120, 1800, 3480, 30));
    row("lblTidsintervall",
        QStringLiteral(
            "Med vilket intervall ska skjutlagslistan flytta sig om banorna inte får plats på en sida?"),
        QString(), twipsRect(240, 2040, 3195, 435));
    row("txtSkjutlagSekunder", QStringLiteral("30"),
        QStringLiteral("Ange hur många sekunder bilden ska visas om den inte får plats på skärmen."),
        twipsRect(240, 2520, 495, 315));
    row("lblSekunder", QStringLiteral("sekunder"), QString(), twipsRect(780, 2580, 675, 255));
    row("Line2", QString(), QString(), twipsRect(120, 3000, 3480, 30));
    row("lblRemoteDatornamn", QStringLiteral("Serverns datornamn eller IP adress."), QString(),
        twipsRect(240, 3180, 3255, 195));
    row("txtRemoteDatornamn", QString(),
        QStringLiteral(
            "Här ska du skriva in namnet eller IP nummret på datorn i nätverket som Kvalnet körs på."),
        twipsRect(240, 3420, 3195, 315));
    row("lblStatusTCP", QString(), QString(), twipsRect(240, 3960, 3015, 375));
    row("chkAutoConnect", QStringLiteral("Anslut vid start"),
        QStringLiteral("Anslut till servern av sig själv när Kvalvy startar, utan att någon klickar."),
        twipsRect(240, 4335, 1860, 255));
    row("chkWebView", QStringLiteral("Webbvy"),
        QStringLiteral("Visa listan även för webbläsare i nätverket."), twipsRect(2280, 4335, 1140, 255));
    row("cmdAnslut", QStringLiteral("&Anslut"), QStringLiteral("Anslut mot Kvalnet."),
        twipsRect(960, 4680, 1140, 350));
    row("cmdAvsluta", QStringLiteral("A&vsluta"), QStringLiteral("Avsluta Kvalvy."),
        twipsRect(2280, 4680, 1140, 350));
}

// Every control at its place with its texts, and no text clipped in the font the window uses.
void SettingsWindowTest::controlsStandAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, place);
    VirtualSetup s(NoFile, false);
    QVERIFY(s.h.open());
    auto& control = s.h.control<QWidget>(name);

    QCOMPARE(control.geometry(), place);
    QCOMPARE(control.toolTip(), toolTip);
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        QVERIFY2(needed <= label->height(), qPrintable(QStringLiteral("needs %1 pixels").arg(needed)));
        QVERIFY(label->wordWrap() || label->sizeHint().width() <= label->width());
    } else if (auto* option = qobject_cast<QRadioButton*>(&control)) {
        QCOMPARE(option->text(), text);
        QVERIFY2(option->sizeHint().width() <= option->width(), qPrintable(option->font().toString()));
    } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
        QCOMPARE(check->text(), text);
        QVERIFY(!check->isChecked());
        QVERIFY2(check->sizeHint().width() <= check->width(), qPrintable(check->font().toString()));
        QVERIFY(check->sizeHint().height() <= check->height());
    } else if (auto* button = qobject_cast<QPushButton*>(&control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault());
        QVERIFY(button->fontMetrics().horizontalAdvance(text) < button->width());
    } else if (auto* frame = qobject_cast<QGroupBox*>(&control)) {
        QCOMPARE(frame->title(), text);
    } else if (auto* box = qobject_cast<QLineEdit*>(&control)) {
        QCOMPARE(box->text(), text);
        QVERIFY(box->minimumSizeHint().height() <= box->height());
    }
}

void SettingsWindowTest::iconComesFromTheIconFolder_data() {
    QTest::addColumn<bool>("iconFolderHoldsIt");
    QTest::newRow("the icon file gives the window its icon") << true;
    QTest::newRow("a missing icon file leaves the window without one") << false;
}

void SettingsWindowTest::iconComesFromTheIconFolder() {
    QFETCH(bool, iconFolderHoldsIt);
    VirtualSetup s(NoFile, false);
    QTemporaryDir empty;
    if (!iconFolderHoldsIt) {
        s.f.program.appState().strIkonMapp = empty.path();
    }
    QVERIFY(s.h.open());
    QCOMPARE(s.h.window().windowIcon().isNull(), !iconFolderHoldsIt);
    QCOMPARE(s.h.interval().text(), QStringLiteral("30")); // and the load went on
}

void SettingsWindowTest::blankServerNameStoresNothing_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty name") << "";
    QTest::newRow("name of blanks only") << "   ";
}

void SettingsWindowTest::blankServerNameStoresNothing() {
    QFETCH(QString, typed);
    VirtualSetup s(NoFile, false);
    QVERIFY(s.h.open());
    QTest::keyClicks(&s.h.server(), typed);
    s.h.size10().click();

    s.h.anslut().click();
    QCOMPARE(s.f.fake.dialogs.shown, QList<ShownMessage>{NameMissing});
    QCOMPARE(s.h.iniBytes(), NoFile);
    QCOMPARE(s.f.peer.connects, 0);
    QCOMPARE(s.h.unloads(), 0);
    QVERIFY(s.h.anslut().isEnabled()); // the operator may correct the name and confirm again
    QCOMPARE(s.h.status().text(), QString());
    QCOMPARE(s.f.program.settings().state().intTeckenStorlek, qint16(12));
    QVERIFY(!s.f.windows.settingsMenuEnabled);
    QVERIFY(!s.f.windows.events.contains(QStringLiteral("showDisplay")));
}

void SettingsWindowTest::confirmingStoresAndOpensTheDisplay_data() {
    QTest::addColumn<std::optional<QByteArray>>("ini");
    QTest::addColumn<OperatorAction>("operatorDoes");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<qint32>("intervalMs");
    QTest::addColumn<qint16>("fontSize");
    QTest::addColumn<QString>("remoteHost");

    QTest::newRow("the first confirmation makes the three sections in this order")
        << std::optional<QByteArray>()
        << OperatorAction([](Harness& h) { QTest::keyClicks(&h.server(), QStringLiteral("kvalnet")); })
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("a name with blanks around it is stored and used with them")
        << std::optional<QByteArray>()
        << OperatorAction([](Harness& h) { QTest::keyClicks(&h.server(), QStringLiteral("  kvalnet  ")); })
        << threeSettings("12", "30", "  kvalnet  ") << 30000 << qint16(12) << "  kvalnet  ";
    QTest::newRow("Storlek 11 is written back as 12")
        << std::optional<QByteArray>("[Teckensnitt]\r\nStorlek=11\r\n")
        << OperatorAction([](Harness& h) { QTest::keyClicks(&h.server(), QStringLiteral("kvalnet")); })
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("size 10 and a new interval")
        << std::optional<QByteArray>(threeSettings("12", "30", "kvalnet")) << OperatorAction([](Harness& h) {
               h.size10().click();
               h.interval().selectAll();
               QTest::keyClicks(&h.interval(), QStringLiteral("45"));
           })
        << threeSettings("10", "45", "kvalnet") << 45000 << qint16(10) << "kvalnet";
    QTest::newRow("ticking Anslut vid start and Webbvy writes them in the server's section")
        << std::optional<QByteArray>(threeSettings("12", "30", "kvalnet")) << OperatorAction([](Harness& h) {
               h.control<QCheckBox>(QStringLiteral("chkAutoConnect")).click();
               h.control<QCheckBox>(QStringLiteral("chkWebView")).click();
           })
        << threeSettings("12", "30", "kvalnet") + "Autoanslut=1\r\nWebbvy=1\r\n"
        << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("a switch the operator leaves alone is not written again")
        << std::optional<QByteArray>(threeSettings("12", "30", "kvalnet") + "Webbvy=7\r\n")
        << OperatorAction([](Harness& h) { h.control<QCheckBox>(QStringLiteral("chkAutoConnect")).click(); })
        << threeSettings("12", "30", "kvalnet") + "Webbvy=7\r\nAutoanslut=1\r\n"
        << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("unticking a stored switch writes 0")
        << std::optional<QByteArray>(threeSettings("12", "30", "kvalnet") + "Autoanslut=1\r\n")
        << OperatorAction([](Harness& h) { h.control<QCheckBox>(QStringLiteral("chkAutoConnect")).click(); })
        << threeSettings("12", "30", "kvalnet") + "Autoanslut=0\r\n"
        << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("the longest interval that fits 32 bits of milliseconds")
        << std::optional<QByteArray>(threeSettings("12", "2147483", "kvalnet"))
        << OperatorAction([](Harness&) {}) << threeSettings("12", "2147483", "kvalnet") << 2147483000
        << qint16(12) << "kvalnet";
    QTest::newRow("a stored interval of 0 is stored and used as 30")
        << std::optional<QByteArray>(threeSettings("12", "0", "kvalnet")) << OperatorAction([](Harness&) {})
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("a stored interval that is no number is stored and used as 30, with no box")
        << std::optional<QByteArray>(threeSettings("12", "abc", "kvalnet")) << OperatorAction([](Harness&) {})
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("an empty stored interval is stored and used as 30")
        << std::optional<QByteArray>(threeSettings("12", "", "kvalnet")) << OperatorAction([](Harness&) {})
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
    QTest::newRow("a stored interval beyond 32 bits of milliseconds is stored and used as 30")
        << std::optional<QByteArray>(threeSettings("12", "9999999999", "kvalnet"))
        << OperatorAction([](Harness&) {}) << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12)
        << "kvalnet";
    QTest::newRow("a 0 typed and confirmed without leaving the box is used as 30")
        << std::optional<QByteArray>(threeSettings("12", "45", "kvalnet")) << OperatorAction([](Harness& h) {
               h.interval().setFocus();
               h.interval().selectAll();
               QTest::keyClicks(&h.interval(), QStringLiteral("0"));
           })
        << threeSettings("12", "30", "kvalnet") << 30000 << qint16(12) << "kvalnet";
}

void SettingsWindowTest::confirmingStoresAndOpensTheDisplay() {
    QFETCH(std::optional<QByteArray>, ini);
    QFETCH(OperatorAction, operatorDoes);
    QFETCH(QByteArray, stored);
    QFETCH(qint32, intervalMs);
    QFETCH(qint16, fontSize);
    QFETCH(QString, remoteHost);
    VirtualSetup s(ini, false);
    QVERIFY(s.h.open());
    operatorDoes(s.h);

    s.h.anslut().click();
    QCOMPARE(s.h.iniBytes(), std::optional(stored));
    const Program& program = s.f.program;
    QCOMPARE(program.settings().state().lngBytIntervall, intervalMs);
    QCOMPARE(s.f.program.display().tmrFlyttaScrollbar().Interval(), intervalMs);
    QCOMPARE(program.settings().state().intTeckenStorlek, fontSize);
    QCOMPARE(s.f.peer.RemoteHost(), remoteHost);
    QCOMPARE(s.f.peer.RemotePort(), 34587);
    QVERIFY(program.link().state().blnAnsluten);
    QVERIFY(program.display().state().blnNyttRutnät);
    QVERIFY(!program.link().state().blnTimeoutTCP);
    QVERIFY(s.f.windows.displayVisible);
    QVERIFY(s.f.windows.settingsMenuEnabled);
    QCOMPARE(s.h.unloads(), 1);
    QCOMPARE(s.f.fake.dialogs.shown, QList<ShownMessage>());
}

void SettingsWindowTest::cmdAnslutOfTheConnectedMode_data() {
    QTest::addColumn<bool>("connectedAtClick");
    QTest::addColumn<int>("connects");
    QTest::newRow("&OK stores and shows the display again without connecting") << true << 0;
    QTest::newRow("&OK after the connection was lost runs the connect first") << false << 1;
}

void SettingsWindowTest::cmdAnslutOfTheConnectedMode() {
    QFETCH(bool, connectedAtClick);
    QFETCH(int, connects);
    VirtualSetup s(threeSettings("12", "30", "kvalnet"), true);
    QVERIFY(s.h.open());
    QVERIFY(!s.h.server().isEnabled());
    QCOMPARE(s.h.anslut().text(), QStringLiteral("&OK"));
    QCOMPARE(s.h.avsluta().text(), QStringLiteral("&Avbryt"));
    s.h.size10().click();
    s.f.program.link().state().blnAnsluten = connectedAtClick;

    s.h.anslut().click();
    QCOMPARE(s.f.peer.connects, connects);
    QCOMPARE(s.h.iniBytes(), std::optional(threeSettings("10", "30", "kvalnet")));
    QVERIFY(s.f.program.display().state().blnNyttRutnät);
    QVERIFY(s.f.windows.displayVisible);
    QVERIFY(!s.f.windows.displayMaximised); // shown in its current state
    QCOMPARE(s.h.unloads(), 1);
}

void SettingsWindowTest::cmdAvslutaActsOnTheStateAtTheClick_data() {
    QTest::addColumn<bool>("connectedAtLoad");
    QTest::addColumn<bool>("connectedAtClick");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("ends");
    QTest::newRow("A&vsluta before a connection ends the program") << false << false << "A&vsluta" << true;
    QTest::newRow("&Avbryt only closes the window") << true << true << "&Avbryt" << false;
    QTest::newRow("&Avbryt after the connection was lost ends the program")
        << true << false << "&Avbryt" << true;
}

void SettingsWindowTest::cmdAvslutaActsOnTheStateAtTheClick() {
    QFETCH(bool, connectedAtLoad);
    QFETCH(bool, connectedAtClick);
    QFETCH(QString, caption);
    QFETCH(bool, ends);
    VirtualSetup s(NoFile, connectedAtLoad);
    QVERIFY(s.h.open());
    QCOMPARE(s.h.avsluta().text(), caption);
    s.h.size10().click();
    s.f.program.link().state().blnAnsluten = connectedAtClick;

    s.h.avsluta().click();
    QCOMPARE(s.f.fake.end.hasEnded(), ends);
    QCOMPARE(s.f.fake.end.endedWith, ExitStatus::Ended);
    QCOMPARE(s.h.unloads(), ends ? 0 : 1);
    QCOMPARE(s.h.iniBytes(), NoFile);
    QVERIFY(s.f.windows.events.isEmpty()); // the display stays as the menu left it
    QCOMPARE(s.f.peer.connects, 0);
}

void SettingsWindowTest::closeBoxRunsNoCode() {
    VirtualSetup s(NoFile, false);
    QVERIFY(s.h.open());
    QTest::keyClicks(&s.h.server(), QStringLiteral("kvalnet"));
    QVERIFY(s.h.window().close());
    QCOMPARE(s.h.unloads(), 0);
    QCOMPARE(s.h.iniBytes(), NoFile);
    QVERIFY(!s.f.fake.end.hasEnded());
    QCOMPARE(s.f.peer.connects, 0);
    QVERIFY(!s.f.program.link().tmrOmns().Enabled());
}

void SettingsWindowTest::failureInTheConfirmationIsShownAndEnds_data() {
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<QString>("message");
    QTest::newRow("an interval that is no number") << QByteArray("abc") << "Texten är inget tal 13";
    QTest::newRow("milliseconds beyond 32 bits")
        << QByteArray("2147484") << "Talet är utanför tillåtet intervall 6";
}

void SettingsWindowTest::failureInTheConfirmationIsShownAndEnds() {
    QFETCH(QByteArray, interval);
    QFETCH(QString, message);
    const QByteArray ini = threeSettings("12", interval, "kvalnet");
    VirtualSetup s(ini, false);
    QVERIFY(s.h.open());
    // The bad text stands in the box at the operator's press (read from the file it would be 30).
    s.h.interval().setText(QString::fromLatin1(interval));

    s.h.anslut().click();
    QCOMPARE(s.f.fake.dialogs.shown,
             QList<ShownMessage>({{message, QStringLiteral("Kvalvy"), MsgIcon::None}}));
    QVERIFY(s.f.fake.end.hasEnded());
    QCOMPARE(s.f.fake.end.endedWith, ExitStatus::Failed);
    QCOMPARE(s.h.iniBytes(), std::optional(ini));
    QCOMPARE(s.f.program.settings().state().lngBytIntervall, 30000);
    QVERIFY(!s.f.windows.displayVisible);
    QCOMPARE(s.h.unloads(), 0);
}

void SettingsWindowTest::editingTheIntervalBox_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<BoxAction>("operatorDoes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");

    const auto keys = [](QList<QKeyCombination> combinations) {
        return BoxAction([combinations](QLineEdit& box) {
            for (const QKeyCombination combination : combinations) {
                QTest::keyClick(&box, combination.key(), combination.keyboardModifiers());
            }
        });
    };
    const auto paste = [](const QString& clipboard) {
        return BoxAction([clipboard](QLineEdit& box) {
            QApplication::clipboard()->setText(clipboard);
            box.end(false);
            box.paste();
        });
    };
    QTest::newRow("a letter beeps and changes nothing") << QByteArray("30") << keys({Qt::Key_A}) << "30" << 1;
    QTest::newRow("a blank, a sign and a decimal comma beep")
        << QByteArray("30") << keys({Qt::Key_Space, Qt::Key_Minus, Qt::Key_Comma}) << "30" << 3;
    QTest::newRow("Escape is a character that beeps")
        << QByteArray("30") << keys({Qt::Key_Escape}) << "30" << 1;
    QTest::newRow("digits are typed") << QByteArray("30") << keys({Qt::Key_4, Qt::Key_5}) << "3045" << 0;
    QTest::newRow("backspace deletes") << QByteArray("30") << keys({Qt::Key_Backspace}) << "3" << 0;
    QTest::newRow("arrows move and Delete deletes without a beep")
        << QByteArray("30") << keys({Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete, Qt::Key_Left, Qt::Key_1})
        << "13" << 0;
    QTest::newRow("shortcuts work without a beep")
        << QByteArray("30") << keys({Qt::ControlModifier | Qt::Key_A, Qt::Key_7}) << "7" << 0;
    QTest::newRow("pasted digits come in") << QByteArray("30") << paste(QStringLiteral("45")) << "3045" << 0;
    QTest::newRow("a paste holding a letter is refused whole")
        << QByteArray("30") << paste(QStringLiteral("4a")) << "30" << 0;
    QTest::newRow("a paste holding blanks is refused whole")
        << QByteArray("30") << paste(QStringLiteral(" 45")) << "30" << 0;
    // A letter in the file reads as 30; a decimal comma is a number and stays in the box.
    QTest::newRow("a comma from a hand-edited file can be deleted")
        << QByteArray("3,5") << keys({Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_5}) << "35" << 0;
    QTest::newRow("a comma from a hand-edited file is no licence for more")
        << QByteArray("3,5") << paste(QStringLiteral(",")) << "3,5" << 0;
}

void SettingsWindowTest::editingTheIntervalBox() {
    QFETCH(QByteArray, stored);
    QFETCH(BoxAction, operatorDoes);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    VirtualSetup s(threeSettings("12", stored, "kvalnet"), false);
    QVERIFY(s.h.open());
    s.h.interval().setFocus();

    operatorDoes(s.h.interval());
    QCOMPARE(s.h.interval().text(), text);
    QCOMPARE(s.f.fake.dialogs.beeps, beeps);
}

void SettingsWindowTest::serverBoxTakesEveryCharacter() {
    VirtualSetup s(NoFile, false);
    QVERIFY(s.h.open());
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Minus, Qt::Key_Period, Qt::Key_1}) {
        QTest::keyClick(&s.h.server(), key);
    }
    QCOMPARE(s.h.server().text(), QStringLiteral("a -.1"));
    QCOMPARE(s.f.fake.dialogs.beeps, 0);
}

void SettingsWindowTest::leavingTheIntervalBox_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty becomes 30") << QByteArray("") << Qt::TabFocusReason << "30";
    QTest::newRow("0 becomes 30") << QByteArray("0") << Qt::TabFocusReason << "30";
    QTest::newRow("000 becomes 30") << QByteArray("000") << Qt::MouseFocusReason << "30";
    QTest::newRow("a number stays") << QByteArray("45") << Qt::TabFocusReason << "45";
    QTest::newRow("a number with leading zeros stays") << QByteArray("045") << Qt::TabFocusReason << "045";
    QTest::newRow("a text that is no number becomes 30") << QByteArray("abc") << Qt::TabFocusReason << "30";
    QTest::newRow("a context menu opening is no leaving") << QByteArray("0") << Qt::PopupFocusReason << "0";
    QTest::newRow("another program taking the focus is no leaving")
        << QByteArray("0") << Qt::ActiveWindowFocusReason << "0";
}

void SettingsWindowTest::leavingTheIntervalBox() {
    QFETCH(QByteArray, stored);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(QString, text);
    VirtualSetup s(threeSettings("12", stored, "kvalnet"), false);
    QVERIFY(s.h.open());
    // The text stands in the box as the operator left it: a stored 0 would already read as 30.
    s.h.interval().setText(QString::fromUtf8(stored));
    s.h.interval().setFocus(Qt::TabFocusReason);
    QCOMPARE(s.h.focused(), QStringLiteral("txtSkjutlagSekunder"));

    if (reason == Qt::TabFocusReason || reason == Qt::MouseFocusReason) {
        s.h.server().setFocus(reason);
        QCOMPARE(s.h.focused(), QStringLiteral("txtRemoteDatornamn"));
    } else {
        QFocusEvent leaving(QEvent::FocusOut, reason);
        QApplication::sendEvent(&s.h.interval(), &leaving);
    }
    QCOMPARE(s.h.interval().text(), text);
}

void SettingsWindowTest::accessKeysPressTheirButtonsBeforeTheFramesMenu_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Alt+A presses Anslut") << false << Qt::Key_A << "cmdAnslut";
    QTest::newRow("Alt+V presses Avsluta") << false << Qt::Key_V << "cmdAvsluta";
    QTest::newRow("connected, Alt+A presses Avbryt") << true << Qt::Key_A << "cmdAvsluta";
    QTest::newRow("connected, Alt+O presses OK") << true << Qt::Key_O << "cmdAnslut";
}

// In the program's frame, whose menu "&Arkiv" shares the letter A.
void SettingsWindowTest::accessKeysPressTheirButtonsBeforeTheFramesMenu() {
    QFETCH(bool, connected);
    QFETCH(Qt::Key, letter);
    QFETCH(QString, pressed);
    ProgramFixture<StandInTcpPeer> f;
    f.program.link().state().blnAnsluten = connected;
    QMainWindow frame;
    QMenu* arkiv = frame.menuBar()->addMenu(QStringLiteral("&Arkiv"));
    arkiv->addAction(QStringLiteral("&Avsluta"));
    auto* window = new frmInställningar(f.program.settings());
    frame.setCentralWidget(window);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    auto* server = window->findChild<QLineEdit*>(QStringLiteral("txtRemoteDatornamn"));
    auto* interval = window->findChild<QLineEdit*>(QStringLiteral("txtSkjutlagSekunder"));
    QLineEdit* box = connected ? interval : server;
    box->setFocus();
    const QString before = box->text();
    QSignalSpy clicked(window->findChild<QPushButton*>(pressed), &QPushButton::clicked);

    QTest::keyClick(box, letter, Qt::AltModifier);
    QTRY_COMPARE(clicked.size(), 1);
    QVERIFY(!arkiv->isVisible());
    QCOMPARE(box->text(), before);
    QCOMPARE(f.fake.dialogs.beeps, 0);
}

void SettingsWindowTest::accessKeyLeavesTheIntervalBoxBeforePressing_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pressed");

    QTest::newRow("Alt+A with the box emptied stores 30") << false << Qt::Key_A << ""
                                                          << "cmdAnslut";
    QTest::newRow("Alt+A with 0 stores 30") << false << Qt::Key_A << "0"
                                            << "cmdAnslut";
    QTest::newRow("connected, Alt+O with the box emptied stores 30") << true << Qt::Key_O << ""
                                                                     << "cmdAnslut";
    QTest::newRow("connected, Alt+O with 000 stores 30") << true << Qt::Key_O << "000"
                                                         << "cmdAnslut";
}

// The button takes the focus before it is pressed, as under the mouse: the box's rule for an
// empty box or 0 runs first, and the confirmation stores what the rule left.
void SettingsWindowTest::accessKeyLeavesTheIntervalBoxBeforePressing() {
    QFETCH(bool, connected);
    QFETCH(Qt::Key, letter);
    QFETCH(QString, typed);
    QFETCH(QString, pressed);
    VirtualSetup s(threeSettings("12", "45", "kvalnet"), connected);
    QVERIFY(s.h.open());
    s.h.interval().setFocus();
    s.h.interval().selectAll();
    QTest::keyClick(&s.h.interval(), Qt::Key_Backspace);
    QTest::keyClicks(&s.h.interval(), typed);
    QCOMPARE(s.h.interval().text(), typed);

    QTest::keyClick(&s.h.interval(), letter, Qt::AltModifier);
    QCOMPARE(s.h.focused(), pressed);
    QCOMPARE(s.h.interval().text(), QStringLiteral("30"));
    QTRY_COMPARE(s.h.unloads(), 1);
    QCOMPARE(s.f.fake.dialogs.shown, QList<ShownMessage>());
    QVERIFY(!s.f.fake.end.hasEnded());
    QCOMPARE(s.h.iniBytes(), std::optional(threeSettings("12", "30", "kvalnet")));
    QCOMPARE(s.f.program.settings().state().lngBytIntervall, 30000);
}

void SettingsWindowTest::enterPressesTheFocusedButton() {
    VirtualSetup s(threeSettings("12", "45", "kvalnet"), true);
    QVERIFY(s.h.open());
    s.h.anslut().setFocus();
    QTest::keyClick(&s.h.anslut(), Qt::Key_Return);
    QCOMPARE(s.h.unloads(), 1); // "&OK" stored the settings and closed the window
    QVERIFY(s.f.windows.displayVisible);
}

void SettingsWindowTest::enterMovesTheFocus_data() {
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("to");

    QTest::newRow("Enter in the interval box goes to the server box")
        << false << "txtSkjutlagSekunder" << Qt::Key_Return << "txtRemoteDatornamn";
    QTest::newRow("the keypad's Enter as well")
        << false << "txtSkjutlagSekunder" << Qt::Key_Enter << "txtRemoteDatornamn";
    QTest::newRow("Enter in the server box goes to cmdAnslut without pressing it")
        << false << "txtRemoteDatornamn" << Qt::Key_Return << "cmdAnslut";
    QTest::newRow("connected, Enter in the interval box passes the locked server box")
        << true << "txtSkjutlagSekunder" << Qt::Key_Return << "cmdAnslut";
    QTest::newRow("Tab in the interval box moves on without a beep")
        << false << "txtSkjutlagSekunder" << Qt::Key_Tab << "txtRemoteDatornamn";
}

void SettingsWindowTest::enterMovesTheFocus() {
    QFETCH(bool, connected);
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(QString, to);
    VirtualSetup s(threeSettings("12", "45", "kvalnet"), connected);
    QVERIFY(s.h.open());
    auto& box = s.h.control<QLineEdit>(from);
    box.setFocus();
    QCOMPARE(s.h.focused(), from);

    QTest::keyClick(&box, key);
    QCOMPARE(s.h.focused(), to);
    QCOMPARE(s.h.interval().text(), QStringLiteral("45"));
    QCOMPARE(s.h.server().text(), QStringLiteral("kvalnet"));
    QCOMPARE(s.f.fake.dialogs.beeps, 0);
    QCOMPARE(s.f.peer.connects, 0);
    QCOMPARE(s.h.unloads(), 0);
}

void SettingsWindowTest::firstFocusGoesWhereTheOperatorTypes_data() {
    QTest::addColumn<std::optional<QByteArray>>("ini");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("inServerBox");

    QTest::newRow("first start, no file: the server box") << NoFile << false << true;
    QTest::newRow("a stored name of blanks only: the server box")
        << std::optional(threeSettings("12", "30", "   ")) << false << true;
    QTest::newRow("a stored server: where the window's order puts it")
        << std::optional(threeSettings("12", "30", "kvalnet")) << false << false;
    QTest::newRow("connected, the server box locked: not there") << NoFile << true << false;
}

// A name typed at once lands in the server box, and the focused control shows that it has it.
void SettingsWindowTest::firstFocusGoesWhereTheOperatorTypes() {
    QFETCH(std::optional<QByteArray>, ini);
    QFETCH(bool, connected);
    QFETCH(bool, inServerBox);
    VirtualSetup s(ini, connected);
    QVERIFY(s.h.open());
    QCOMPARE(s.h.focused() == QStringLiteral("txtRemoteDatornamn"), inServerBox);
    QVERIFY(s.h.window().window()->testAttribute(Qt::WA_KeyboardFocusChange));
    if (inServerBox) {
        const QString before = s.h.server().text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kvalnet"));
        QCOMPARE(s.h.server().text(), before + QStringLiteral("kvalnet"));
    }
}

void SettingsWindowTest::boxesAreNamedByTheirLabels() {
    VirtualSetup s(NoFile, false);
    QVERIFY(s.h.open());
    const auto spoken = [](QWidget& widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
        return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
    };
    QCOMPARE(
        spoken(s.h.interval()),
        QStringLiteral(
            "Med vilket intervall ska skjutlagslistan flytta sig om banorna inte får plats på en sida?"));
    QCOMPARE(spoken(s.h.server()), QStringLiteral("Serverns datornamn eller IP adress."));
}

void SettingsWindowTest::serverThatNeverAnswersFailsAfterFiveSeconds() {
    VirtualSetup s(NoFile, false);
    s.f.peer.answerConnect = false;
    QVERIFY(s.h.open());
    QTest::keyClicks(&s.h.server(), QStringLiteral("kvalnet"));

    s.h.anslut().click();
    QCOMPARE(s.f.fake.clock.now(), qint64(5000));
    QCOMPARE(s.h.iniBytes(), std::optional(threeSettings("12", "30", "kvalnet")));
    QCOMPARE(s.f.windows.mainCaption(), Countdown20);
    QVERIFY(s.f.program.link().tmrOmns().Enabled());
    QVERIFY(!s.f.windows.displayVisible);
    QVERIFY(!s.f.program.link().state().blnTimeoutTCP);
    QVERIFY(!s.f.program.link().state().blnAnsluten);
    QVERIFY(s.f.windows.settingsMenuEnabled);
    QCOMPARE(s.h.unloads(), 1);
    QCOMPARE(s.f.fake.dialogs.shown, QList<ShownMessage>());
}

// During the wait the boxes can be changed, and what stands in them afterwards is what is stored;
// Enter in the server box finds cmdAnslut disabled and leaves the focus where it is; the close box
// does not take the window away in the middle of its connect.
void SettingsWindowTest::windowStaysUsableDuringTheWait() {
    VirtualSetup s(NoFile, false);
    s.f.peer.answerConnect = false;
    QVERIFY(s.h.open());
    QTest::keyClicks(&s.h.server(), QStringLiteral("kvalnet"));
    QString statusDuringWait;
    bool anslutEnabledDuringWait = true;
    QString focusAfterEnter;
    bool closedDuringWait = true;
    Timer operatorAtOneSecond(s.f.fake.clock, 1000, true);
    operatorAtOneSecond.onTick = [&] {
        operatorAtOneSecond.setEnabled(false);
        statusDuringWait = s.h.status().text();
        anslutEnabledDuringWait = s.h.anslut().isEnabled();
        s.h.interval().selectAll();
        QTest::keyClicks(&s.h.interval(), QStringLiteral("45"));
        s.h.server().setFocus();
        QTest::keyClick(&s.h.server(), Qt::Key_Return);
        focusAfterEnter = s.h.focused();
        closedDuringWait = s.h.window().close();
    };

    s.h.anslut().click();
    QCOMPARE(statusDuringWait, WaitingText);
    QVERIFY(!anslutEnabledDuringWait);
    QCOMPARE(focusAfterEnter, QStringLiteral("txtRemoteDatornamn"));
    QVERIFY(!closedDuringWait);
    QVERIFY(s.h.status().sizeHint().width() <= s.h.status().width()); // the waiting text is not clipped
    QCOMPARE(s.h.iniBytes(), std::optional(threeSettings("12", "45", "kvalnet")));
    QCOMPARE(s.f.program.settings().state().lngBytIntervall, 45000);
    QCOMPARE(s.h.unloads(), 1);
}

void SettingsWindowTest::confirmingAgainstALocalServerOpensTheDisplay() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    RealProgram p;
    Harness h(p.program);
    p.program.link().connection().setServerPort(server.serverPort());
    QVERIFY(h.open());
    QTest::keyClicks(&h.server(), QStringLiteral("127.0.0.1"));

    h.anslut().click();
    QVERIFY(p.program.link().state().blnAnsluten);
    QVERIFY(p.windows.displayVisible);
    QVERIFY(p.program.display().state().blnNyttRutnät);
    QCOMPARE(h.status().text(), WaitingText);
    QVERIFY(!h.anslut().isEnabled());
    QCOMPARE(h.iniBytes(), std::optional(threeSettings("12", "30", "127.0.0.1")));
    QCOMPARE(h.unloads(), 1);
    QTRY_VERIFY(server.hasPendingConnections());
    QCOMPARE(p.dialogs.shown, QList<ShownMessage>());
}

void SettingsWindowTest::confirmingAgainstARefusedPortStartsTheCountdown() {
    RealProgram p;
    Harness h(p.program);
    p.program.link().connection().setServerPort(refusedPort());
    QVERIFY(h.open());
    QTest::keyClicks(&h.server(), QStringLiteral("127.0.0.1"));

    h.anslut().click();
    QCOMPARE(p.windows.mainCaption(), Countdown20);
    QVERIFY(p.program.link().tmrOmns().Enabled());
    QVERIFY(!p.windows.displayVisible);
    QVERIFY(!p.program.link().state().blnAnsluten);
    QVERIFY(!p.program.link().state().blnTimeoutTCP);
    QCOMPARE(h.iniBytes(), std::optional(threeSettings("12", "30", "127.0.0.1")));
    QCOMPARE(h.unloads(), 1);
    QCOMPARE(p.dialogs.shown, QList<ShownMessage>());
}

QTEST_MAIN(SettingsWindowTest)
#include "test_settings_window.moc"
