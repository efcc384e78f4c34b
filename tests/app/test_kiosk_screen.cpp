// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The hall's screen left alone in full screen: the settings open over the list, which goes on
// updating and turning its pages; Esc closes them only; no box ever stands over the list, and
// the waiting screen tells what to do when no server is given.

#include "hall_blocks.h"
#include "program_shell.h"

#include "app/kept_list.h"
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
    return hallSportBlock(lanes, fresh, firstSeries);
}

struct Kiosk : Shell {
    Kiosk() {
        program.statusLine().setWallTime([this] { return QTime(14, 0).addMSecs(int(fake.clock.now())); });
        // Each test keeps its lists apart from the others'.
        program.setKeptList(KeptList(state.path()));
    }
    QTemporaryDir state;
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
    void keptListAtAFullScreenStartIsOldUntilTheServerSends();
    void keptListOnlyAtAFullScreenStart();
    void listOnScreenIsKeptInFullScreenOnly();
    void keptFileThatIsNoList_data();
    void keptFileThatIsNoList();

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

namespace {

QStringList linesOf(const QByteArray& block) {
    return QString::fromUtf8(block).split(QStringLiteral("\r\n"));
}

const QDateTime Now(QDate(2026, 5, 16), QTime(14, 0));

} // namespace

// The kiosk started again (by the unit, after a crash): the list it showed 7 min before is on
// screen at once, marked as old, while the server does not answer yet; the server's first block
// makes it live again.
void KioskScreenTest::keptListAtAFullScreenStartIsOldUntilTheServerSends() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n[Server]\r\nRemoteDatornamn=127.0.0.1\r\n");
    QTemporaryDir state;
    const KeptList kept(state.path());
    QVERIFY(kept.keep(linesOf(sportBlock(30, true, 95)), Now.addSecs(-7 * 60 - 20)));
    Kiosk kiosk;
    kiosk.program.setKeptList(kept);
    kiosk.program.wallClock = [&kiosk] {
        return Now.addMSecs(kiosk.fake.clock.now());
    };
    CommandLineOptions options;
    options.connect = true;
    options.fullscreen = true;
    kiosk.window.setStartOptions(options);
    kiosk.startUp();
    QCoreApplication::processEvents();
    kiosk.fake.clock.advance(500);
    QCoreApplication::processEvents();

    SpectatorWindow* display = kiosk.display();
    QVERIFY(display != nullptr && display->isVisible());
    QCOMPARE(display->grid().RowCount(), 30);
    QCOMPARE(display->grid().CellText(1, 5), QStringLiteral("95"));
    QVERIFY(!kiosk.window.backdrop().isVisible());
    // The first connect gave up after its 5 s: the countdown runs beside the old list.
    QCOMPARE(
        display->statusBand().text(),
        QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s · Lista från före omstarten · Senast "
                       "uppdaterad 13:52:40 · för 7 min sedan · Sida 1 av 2"));
    QVERIFY(display->statusBand().warning());
    // The browsers get no old list as a live one.
    QVERIFY(kiosk.program.webView().snapshot().list.rows.isEmpty());
    QCOMPARE(kiosk.fake.dialogs.shown.size(), 0);

    // At the end of the countdown the server answers, and then sends.
    kiosk.peer.answerConnect = true;
    kiosk.fake.clock.advance(20000);
    QVERIFY(kiosk.program.link().state().blnAnsluten);
    QVERIFY(display->statusBand().text().contains(QStringLiteral("Lista från före omstarten")));
    kiosk.block(sportBlock(30, true, 97));
    QCOMPARE(display->grid().CellText(1, 5), QStringLiteral("97"));
    QVERIFY(!display->statusBand().text().contains(QStringLiteral("omstarten")));
    QVERIFY(!display->statusBand().warning());
    // And that one is kept in its place.
    kiosk.program.finishKeeping();
    QCOMPARE(kept.read()->lines, linesOf(sportBlock(30, true, 97)));
}

void KioskScreenTest::keptListOnlyAtAFullScreenStart() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n[Server]\r\nRemoteDatornamn=127.0.0.1\r\n");
    QTemporaryDir state;
    const KeptList kept(state.path());
    QVERIFY(kept.keep(linesOf(sportBlock(30, true, 95)), Now));
    Kiosk kiosk;
    kiosk.program.setKeptList(kept);
    kiosk.startUp();
    kiosk.fake.clock.advance(500);
    // In a window, the design's start: the settings and no list until the server sends one.
    QVERIFY(kiosk.window.isSettingsOpen());
    QCOMPARE(kiosk.displayWindow(), nullptr);
}

void KioskScreenTest::listOnScreenIsKeptInFullScreenOnly() {
    writeIni("[Tider]\r\nSkjutlagslista=30\r\n");
    QTemporaryDir state;
    const KeptList kept(state.path());
    Kiosk kiosk;
    kiosk.program.setKeptList(kept);
    kiosk.startUp();
    kiosk.connectTo(QStringLiteral("127.0.0.1"));
    kiosk.block(sportBlock(4, true));
    kiosk.program.finishKeeping();
    QVERIFY(!kept.read().has_value());
    QTest::keyClick(&kiosk.window, Qt::Key_F11);
    kiosk.block(sportBlock(4, false, 88));
    kiosk.program.finishKeeping();
    QCOMPARE(kept.read()->lines, linesOf(sportBlock(4, false, 88)));
    // Written whole: nothing but the file itself is left in the folder.
    QCOMPARE(QDir(state.path()).entryList(QDir::Files), QStringList{QStringLiteral("senaste-lista.json")});
}

void KioskScreenTest::keptFileThatIsNoList_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("cut short") << QByteArray(
        R"({"format":1,"shownAt":"2026-05-16T12:00:00.000Z","lines":["Kv)");
    QTest::newRow("another format") << QByteArray(
        R"({"format":2,"shownAt":"2026-05-16T12:00:00.000Z","lines":["Kval|Sport"]})");
    QTest::newRow("no lines") << QByteArray(
        R"({"format":1,"shownAt":"2026-05-16T12:00:00.000Z","lines":[]})");
    QTest::newRow("no time") << QByteArray(R"({"format":1,"lines":["Kval|Sport"]})");
    QTest::newRow("a line that is no text")
        << QByteArray(R"({"format":1,"shownAt":"2026-05-16T12:00:00.000Z","lines":[7]})");
}

void KioskScreenTest::keptFileThatIsNoList() {
    QFETCH(QByteArray, contents);
    QTemporaryDir state;
    const KeptList kept(state.path());
    QFile file(kept.filePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    QVERIFY(!kept.read().has_value());
}

QTEST_MAIN(KioskScreenTest)
#include "test_kiosk_screen.moc"
