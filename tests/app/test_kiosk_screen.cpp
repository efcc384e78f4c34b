// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The hall's screen left alone in full screen: the settings open over the list, which goes on
// updating and turning its pages; Esc closes them only; no box ever stands over the list, and
// the waiting screen tells what to do when no server is given.

#include "program_shell.h"

#include "display/spectator_window.h"
#include "display/status_band.h"
#include "display/waiting_view.h"
#include "platform/grid_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray sportBlock(int lanes, bool fresh, int firstSeries = 0) {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|%1|0|52").arg(fresh ? 1 : 0)};
    for (int lane = 1; lane <= lanes; ++lane) {
        lines << QStringLiteral("%1|Skytt %1|Sköldinge SKF|C1|Sport|60|%2|0|0|0|0|0|0|0|0|%2")
                     .arg(lane)
                     .arg(firstSeries);
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

struct Kiosk : Shell {
    Kiosk() {
        program.statusLine().setWallTime([this] { return QTime(14, 0).addMSecs(int(fake.clock.now())); });
    }
    // Connected, a list of 30 lanes (two pages) on screen, full screen by F11.
    void fullScreenWithAList() {
        startUp();
        connectTo(QStringLiteral("127.0.0.1"));
        block(sportBlock(30, true));
        QTest::keyClick(&window, Qt::Key_F11);
        QVERIFY(window.isFullScreen());
    }
    void block(const QByteArray& bytes) {
        peer.arrive(bytes);
        fake.clock.advance(500);
        QCoreApplication::processEvents();
    }
    [[nodiscard]] SpectatorWindow* display() const { return qobject_cast<SpectatorWindow*>(displayWindow()); }
    [[nodiscard]] StatusBand* backdropBand() const {
        return window.mdiArea()->viewport()->findChild<StatusBand*>(QStringLiteral("statusLine"));
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

class KioskScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void settingsOpenOverTheList_data();
    void settingsOpenOverTheList();
    void escClosedSettingsResumeTheCountdown();
    void unattendedStartWithoutServerPutsNoBox();
    void settingsFailureInFullScreenEndsWithoutBox();

private:
    void writeIni(const QByteArray& contents);
    QTemporaryDir m_configuration;
};

void KioskScreenTest::initTestCase() {
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
    QVERIFY(QDir(m_configuration.path()).mkpath(QStringLiteral("Kvalvy")));
}

void KioskScreenTest::writeIni(const QByteArray& contents) {
    QFile ini(m_configuration.filePath(QStringLiteral("Kvalvy/Kvalvy.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(contents);
}

void KioskScreenTest::settingsOpenOverTheList_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Ctrl+,") << true;
    QTest::newRow("the right-click menu's Inställningar") << false;
}

void KioskScreenTest::settingsOpenOverTheList() {
    QFETCH(bool, byKey);
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n");
    Kiosk kiosk;
    kiosk.fullScreenWithAList();
    SpectatorWindow* display = kiosk.display();
    QVERIFY(display != nullptr);
    const QRect listPlace = display->geometry();

    if (byKey) {
        kiosk.press(Qt::Key_Comma, Qt::ControlModifier);
    } else {
        kiosk.command("mnuInställningar")->trigger();
    }
    QMdiSubWindow* settings = kiosk.window.settingsWindow();
    QVERIFY(settings != nullptr && settings->isVisible());
    // Over the list, in its corner: the list stays on screen, where and as large as it was.
    QVERIFY(display->isVisible());
    QCOMPARE(display->geometry(), listPlace);
    QVERIFY(!settings->isMaximized());
    QVERIFY(settings->width() < listPlace.width() / 2);
    QCOMPARE(kiosk.window.mdiArea()->subWindowList(QMdiArea::StackingOrder).constLast(), settings);

    // The list goes on: an update reaches it, and its pages turn.
    kiosk.block(sportBlock(30, false, 97));
    QCOMPARE(display->grid().CellText(1, 5), QStringLiteral("97"));
    const qint16 before = kiosk.program.display().state().intScrollRad;
    kiosk.fake.clock.advance(30000);
    QVERIFY(kiosk.program.display().state().intScrollRad != before);

    // Esc closes the settings window only.
    kiosk.press(Qt::Key_Escape);
    QVERIFY(!kiosk.window.isSettingsOpen());
    QVERIFY(kiosk.window.isFullScreen());
    QVERIFY(display->isVisible());
    // Esc on the list leaves full screen.
    kiosk.press(Qt::Key_Escape);
    QVERIFY(!kiosk.window.isFullScreen());
    QVERIFY(display->isVisible());
}

// The settings opened in full screen stopped the countdown for a connect by hand; closed by Esc,
// they leave nobody to connect: the countdown starts again and the screen comes back by itself.
void KioskScreenTest::escClosedSettingsResumeTheCountdown() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n");
    Kiosk kiosk;
    kiosk.fullScreenWithAList();
    kiosk.peer.serverCloses();
    QVERIFY(kiosk.program.link().tmrOmns().Enabled());

    kiosk.press(Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(kiosk.window.isSettingsOpen());
    QVERIFY(!kiosk.program.link().tmrOmns().Enabled());
    kiosk.press(Qt::Key_Escape);
    QVERIFY(!kiosk.window.isSettingsOpen());
    QVERIFY(kiosk.program.link().tmrOmns().Enabled());
    QCOMPARE(kiosk.display()->statusBand().text(),
             QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s · Senast uppdaterad 14:00:03 · "
                            "Sida 1 av 2"));
    const int connects = kiosk.peer.connects;
    kiosk.peer.answerConnect = true;
    kiosk.fake.clock.advance(20000);
    QCOMPARE(kiosk.peer.connects, connects + 1);
    QVERIFY(kiosk.program.link().state().blnAnsluten);
    QVERIFY(kiosk.window.isFullScreen());
}

// `kvalvy --fullscreen --connect` with no server stored: "Anslut" finds the box empty. The
// journal and the status line say so instead of a box, and the screen tells what to do.
void KioskScreenTest::unattendedStartWithoutServerPutsNoBox() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n");
    Kiosk kiosk;
    CommandLineOptions options;
    options.connect = true;
    options.fullscreen = true;
    kiosk.window.setStartOptions(options);
    kiosk.startUp();
    QCoreApplication::processEvents();

    QVERIFY(kiosk.window.isFullScreen());
    QCOMPARE(kiosk.fake.dialogs.shown.size(), 0);
    QCOMPARE(kiosk.peer.connects, 0);
    QVERIFY(kiosk.window.isSettingsOpen());
    QVERIFY(kiosk.window.backdrop().isVisible());
    QCOMPARE(kiosk.window.backdrop().detail(),
             QStringLiteral("Ingen server angiven · Högerklicka för Inställningar"));
    StatusBand* band = kiosk.backdropBand();
    QVERIFY(band != nullptr && band->isVisible());
    QCOMPARE(band->text(), QStringLiteral("Tomma fält: Du måste fylla i datornamnet på servern!"));
    // Closed by a reflexive Esc, the settings are still at hand from the right-click menu.
    kiosk.press(Qt::Key_Escape);
    QVERIFY(!kiosk.window.isSettingsOpen());
    QVERIFY(kiosk.window.isFullScreen());
    QVERIFY(kiosk.command("mnuInställningar")->isEnabled());
    kiosk.command("mnuInställningar")->trigger();
    QVERIFY(kiosk.window.isSettingsOpen());
    // Out of full screen the design's greyed command again, until the first confirmation.
    kiosk.press(Qt::Key_F11);
    QVERIFY(!kiosk.window.isFullScreen());
    QVERIFY(!kiosk.command("mnuInställningar")->isEnabled());
}

// The settings window's error path (an interval that confirming cannot take) in full screen: the
// journal takes the box, and the program ends with the failure's status for the unit to restart.
void KioskScreenTest::settingsFailureInFullScreenEndsWithoutBox() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n[Server]\r\nRemoteDatornamn=127.0.0.1\r\n");
    Kiosk kiosk;
    CommandLineOptions options;
    options.fullscreen = true;
    kiosk.window.setStartOptions(options);
    kiosk.peer.answerConnect = true;
    kiosk.startUp();
    QVERIFY(kiosk.window.isFullScreen());
    kiosk.settingsControl<QLineEdit>("txtSkjutlagSekunder")->setText(QStringLiteral("abc"));
    QTest::mouseClick(kiosk.settingsControl<QPushButton>("cmdAnslut"), Qt::LeftButton);

    QCOMPARE(kiosk.fake.dialogs.shown.size(), 0);
    QVERIFY(kiosk.fake.end.hasEnded());
    QCOMPARE(kiosk.fake.end.endedWith, ExitStatus::Failed);
}

QTEST_MAIN(KioskScreenTest)
#include "test_kiosk_screen.moc"
