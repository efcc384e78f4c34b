// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/main_menu.h"
#include "app/program.h"
#include "fake_windows.h"
#include "link/reconnect.h"
#include "platform/timer.h"
#include "stand_in_tcp_peer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Icons = QStringLiteral("/opt/kvalvy/Grafik/Ikoner");
const QString SettingsPlace = QStringLiteral("openSettings(10, 10, 3870, 5595)");

// A program without a screen and the main window's logic over it, loaded as start-up loads it.
struct MainMenuFixture : ProgramFixture<StandInTcpPeer> {
    MainMenuFixture() {
        program.appState().strAppTitel = QStringLiteral("Kvalvy");
        program.appState().strIkonMapp = Icons;
        // Showing the main window activates it.
        windows.whenMainShown = [this] {
            menu.Activate();
        };
    }
    MDIfrmHuvudmeny menu{program};
};

// A program folder of a test's own, for the help file.
struct HelpFixture {
    explicit HelpFixture(const QString& folder)
        : program(fake.platform, peer, {QStringLiteral("Kvalvy"), folder}) {}
    FakePlatform fake;
    StandInTcpPeer peer;
    Program program;
    FakeWindows windows{program};
    MDIfrmHuvudmeny menu{program};
};

} // namespace

class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void loadSizesTheWindowForTheScreen_data();
    void loadSizesTheWindowForTheScreen();
    void loadGivesTheSplashTheFocusOnce();
    void splashTimerShowsTheMainWindowOnceAfter2500Ms();
    void firstActivationOnlyOpensTheSettings();
    void settingsDuringCountdownStopIt();
    void settingsDuringAutomaticAttemptStopItsTimeOut();
    void settingsWithoutDisplayOnlyOpenTheSettings();
    void avslutaEndsAtOnce();
    void avslutaEndsAWaitingConnect();
    void helpShowsTheFileBesideTheProgram_data();
    void helpShowsTheFileBesideTheProgram();
    void omShowsTheAboutWindow();
};

void TestMainMenu::loadSizesTheWindowForTheScreen_data() {
    QTest::addColumn<QSize>("screenTwips");
    QTest::addColumn<QString>("sizing");

    const QString normal = QStringLiteral("resizeMainTwips(12120, 8700)");
    QTest::newRow("800 x 600 pixels at 15 twips: maximised") << QSize(12000, 9000) << "maximiseMain";
    QTest::newRow("1024 x 768 pixels: 12120 x 8700") << QSize(1024 * 15, 768 * 15) << normal;
    QTest::newRow("800 x 600 pixels at 12 twips: 12120 x 8700") << QSize(800 * 12, 600 * 12) << normal;
    QTest::newRow("800 x 640 pixels: 12120 x 8700") << QSize(12000, 640 * 15) << normal;
    QTest::newRow("640 x 600 pixels: 12120 x 8700") << QSize(640 * 15, 9000) << normal;
    QTest::newRow("no screen: 12120 x 8700") << QSize() << normal;
}

void TestMainMenu::loadSizesTheWindowForTheScreen() {
    QFETCH(QSize, screenTwips);
    QFETCH(QString, sizing);
    MainMenuFixture f;
    f.windows.screenTwips = screenTwips;

    f.menu.Load();

    const QStringList expected{QStringLiteral("setMainIcon(%1/Kvalvy.ico)").arg(Icons), sizing,
                               QStringLiteral("focusSplash")};
    QCOMPARE(f.windows.events, expected);
}

void TestMainMenu::loadGivesTheSplashTheFocusOnce() {
    MainMenuFixture f;
    f.menu.Load();
    f.menu.Load();
    QCOMPARE(f.windows.events.count(QStringLiteral("focusSplash")), 1);
}

void TestMainMenu::splashTimerShowsTheMainWindowOnceAfter2500Ms() {
    MainMenuFixture f;
    f.menu.Load();
    QVERIFY(f.program.tmrSplash().Enabled());
    f.windows.events.clear();

    f.fake.clock.advance(2499);
    QCOMPARE(f.windows.events, QStringList());

    f.fake.clock.advance(1);
    // The activation that showing brings opens the settings before the splash goes.
    const QStringList expected{QStringLiteral("showMain"), SettingsPlace, QStringLiteral("closeSplash")};
    QCOMPARE(f.windows.events, expected);
    QVERIFY(!f.program.tmrSplash().Enabled());

    f.fake.clock.advance(60000);
    QCOMPARE(f.windows.events, expected);
}

void TestMainMenu::firstActivationOnlyOpensTheSettings() {
    MainMenuFixture f;
    f.menu.Activate();
    f.menu.Activate();
    f.menu.Activate();
    QCOMPARE(f.windows.events, QStringList{SettingsPlace});
}

void TestMainMenu::settingsDuringCountdownStopIt() {
    MainMenuFixture f;
    f.windows.loadDisplay();
    f.windows.showDisplay();
    f.program.link().state().blnAnsluten = true;
    f.peer.serverCloses();
    f.fake.clock.advance(3000);
    QCOMPARE(f.windows.mainCaption(), modAutoanslutningTCP::countdownCaption(17));
    f.windows.events.clear();

    f.menu.mnuInställningar_Click();

    QCOMPARE(f.windows.events, (QStringList{QStringLiteral("hideDisplay"), SettingsPlace}));
    QCOMPARE(f.windows.mainCaption(), QStringLiteral("Kvalnet Klient"));
    QVERIFY(!f.program.link().tmrOmns().Enabled());
    // The display stays loaded behind the settings.
    QVERIFY(f.windows.display() != nullptr);
    QVERIFY(f.program.display().state().blnÅskådarbildUppe);
    // The countdown does not go on, and no attempt is made when it would have reached 0.
    const int connects = f.peer.connects;
    f.fake.clock.advance(60000);
    QCOMPARE(f.windows.mainCaption(), QStringLiteral("Kvalnet Klient"));
    QCOMPARE(f.peer.connects, connects);
}

void TestMainMenu::settingsDuringAutomaticAttemptStopItsTimeOut() {
    MainMenuFixture f;
    f.program.link().tmrTimeoutTCP().setEnabled(true);
    f.menu.mnuInställningar_Click();
    QVERIFY(!f.program.link().tmrTimeoutTCP().Enabled());
    QCOMPARE(f.windows.mainCaption(), QStringLiteral("Kvalnet Klient"));
}

void TestMainMenu::settingsWithoutDisplayOnlyOpenTheSettings() {
    MainMenuFixture f;
    f.menu.mnuInställningar_Click();
    f.menu.mnuInställningar_Click();
    // An open settings window is only placed again.
    QCOMPARE(f.windows.events, (QStringList{SettingsPlace, SettingsPlace}));
}

void TestMainMenu::avslutaEndsAtOnce() {
    MainMenuFixture f;
    f.menu.mnuAvsluta_Click();
    QVERIFY(f.fake.end.hasEnded());
    QCOMPARE(f.fake.dialogs.shown.size(), 0);
}

void TestMainMenu::avslutaEndsAWaitingConnect() {
    // The server never answers: the automatic attempt at 20 s waits for the 5 s time-out. One
    // second into the wait, the operator chooses Avsluta.
    MainMenuFixture f;
    f.peer.answerConnect = false;
    f.program.link().reconnection().StartaAutoanslutning();
    f.fake.clock.advance(19000);
    Timer operatorChooses(f.fake.clock, 2000);
    operatorChooses.onTick = [&] {
        operatorChooses.setEnabled(false);
        QCOMPARE(f.windows.mainCaption(), modAutoanslutningTCP::connectingCaption());
        f.menu.mnuAvsluta_Click();
    };
    operatorChooses.setEnabled(true);

    f.fake.clock.advance(2000);

    QVERIFY(f.fake.end.hasEnded());
    QCOMPARE(f.peer.connects, 1);
    // The wait ended with the choice, not at the time-out at 25 s, which closes the socket.
    QCOMPARE(f.fake.clock.now(), qint64(21000));
    QCOMPARE(f.peer.closes, 0);
}

void TestMainMenu::helpShowsTheFileBesideTheProgram_data() {
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<bool>("shown");

    QTest::newRow("as the program names it") << "Hjälp/Kvalvy.html" << true;
    QTest::newRow("folder and file in another case") << "hjälp/KVALVY.html" << true;
    QTest::newRow("missing: a message, no window") << "" << false;
    QTest::newRow("a folder of that name: a message") << "Hjälp/Kvalvy.html/" << false;
}

void TestMainMenu::helpShowsTheFileBesideTheProgram() {
    QFETCH(QString, onDisk);
    QFETCH(bool, shown);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (onDisk.endsWith(QLatin1Char('/'))) {
        QVERIFY(QDir(folder.path()).mkpath(onDisk));
    } else if (!onDisk.isEmpty()) {
        QVERIFY(QDir(folder.path()).mkpath(QFileInfo(onDisk).path()));
        QFile file(folder.filePath(onDisk));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    HelpFixture f(folder.path());

    f.menu.mnuInnehall_Click();

    const QString asNamed = folder.path() + QStringLiteral("/Hjälp/Kvalvy.html");
    if (shown) {
        QCOMPARE(f.windows.events, QStringList{QStringLiteral("showHelp(%1)").arg(folder.filePath(onDisk))});
        QCOMPARE(f.fake.dialogs.shown.size(), 0);
    } else {
        QCOMPARE(f.windows.events, QStringList());
        const ShownMessage message{QStringLiteral("Hjälpfilen finns inte: ") + asNamed,
                                   QStringLiteral("Hjälp"), MsgIcon::Critical};
        QCOMPARE(f.fake.dialogs.shown, QList<ShownMessage>{message});
    }
}

void TestMainMenu::omShowsTheAboutWindow() {
    MainMenuFixture f;
    f.menu.mnuOm_Click();
    QCOMPARE(f.windows.events, QStringList{QStringLiteral("showAbout")});
}

QTEST_GUILESS_MAIN(TestMainMenu)
#include "test_main_menu.moc"
