// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "program_shell.h"

#include "app/globalt.h"
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/program_style.h"
#include "app/splash_window.h"
#include "fake_platform.h"
#include "link/reconnect.h"
#include "platform/grid_view.h"
#include "stand_in_tcp_peer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

namespace {

const QString ResourceFolder = QStringLiteral(KVALVY_RESOURCE_FOLDER);

QStringList menuItems(const QMenu* menu) {
    QStringList items;
    for (const QAction* action : menu->actions()) {
        items.append(action->isSeparator()
                         ? action->objectName() + QStringLiteral(" -")
                         : QStringLiteral("%1 %2%3%4")
                               .arg(action->objectName(), action->text(),
                                    action->isEnabled() ? QString() : QStringLiteral(" greyed"),
                                    action->shortcut().isEmpty()
                                        ? QString()
                                        : QLatin1Char(' ') + action->shortcut().toString()));
    }
    return items;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void menusAsDesigned();
    void startUpShowsSplashThenMainWithSettings();
    void laterActivationsOpenNoSettings();
    void settingsMenuGreyedUntilFirstConfirmation();
    void settingsDuringCountdownStopItAndHideTheDisplay();
    void settingsOpenedAgainLookAsTheFirst();
    void avslutaEndsAtOnce();
    void closingTheMainWindowEndsTheProgram();
    void helpKeyOpensTheHelp_data();
    void helpKeyOpensTheHelp();
    void placementIsRememberedAcrossStarts();
    void listDrawsItsCellsAsInFusionUnderTheProgramsStyle();

private:
    QTemporaryDir m_configuration;
};

void TestMainWindow::initTestCase() {
    // The settings go to a folder of the test's own.
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
}

void TestMainWindow::menusAsDesigned() {
    Shell shell;
    QCOMPARE(shell.window.objectName(), QStringLiteral("MDIfrmHuvudmeny"));
    const QList<QMenu*> menus = shell.window.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->title(), QStringLiteral("&Arkiv"));
    QCOMPARE(menuItems(menus[0]),
             (QStringList{QStringLiteral("mnuInställningar &Inställningar greyed Ctrl+,"),
                          QStringLiteral("mnuFullScreen Hel&skärm F11"), QStringLiteral("mnuLine2 -"),
                          QStringLiteral("mnuAvsluta &Avsluta")}));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Hjälp"));
    QCOMPARE(menuItems(menus[1]),
             (QStringList{QStringLiteral("mnuInnehall &Innehåll F1"), QStringLiteral("mnuLineHelp -"),
                          QStringLiteral("mnuOm &Om")}));
}

void TestMainWindow::startUpShowsSplashThenMainWithSettings() {
    Shell shell;
    Globalt::Main(shell.program);
    QVERIFY(shell.window.splash() != nullptr && shell.window.splash()->isVisible());
    QVERIFY(!shell.window.isVisible());
    QVERIFY(!shell.window.windowIcon().isNull());

    shell.fake.clock.advance(2499);
    QVERIFY(!shell.window.isVisible());
    QVERIFY(shell.window.splash() != nullptr);

    shell.fake.clock.advance(1);
    QVERIFY(shell.window.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shell.window.splash() == nullptr);
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));

    // The settings window stands at 10, 10 twips inside the frame, 3870 x 5595 twips.
    QMdiSubWindow* settings = shell.window.settingsWindow();
    QVERIFY(settings != nullptr && settings->isVisible());
    QCOMPARE(settings->geometry(), QRect(10 / 15, 10 / 15, 3870 / 15, 5595 / 15));
    QCOMPARE(settings->windowTitle(), QStringLiteral("Inställningar"));
    // Maximised on a screen of 800 x 600 pixels, else 12120 x 8700 twips.
    const QScreen* screen = shell.window.screen();
    if (screen->geometry().size() == QSize(800, 600)) {
        QVERIFY(shell.window.isMaximized());
        QCOMPARE(shell.window.frameGeometry(), screen->availableGeometry());
    } else {
        QVERIFY(!shell.window.isMaximized());
        QCOMPARE(shell.window.size(), QSize(12120 / 15, 8700 / 15));
        // In the middle of the screen, give or take the frame that the window gets on showing.
        const QPoint offCentre = shell.window.frameGeometry().center() - screen->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 8,
                 qPrintable(QStringLiteral("%1, %2").arg(offCentre.x()).arg(offCentre.y())));
    }
}

void TestMainWindow::laterActivationsOpenNoSettings() {
    Shell shell;
    shell.startUp();
    shell.window.settingsWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shell.window.isSettingsOpen());

    // Another window takes the activation and gives it back.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    shell.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shell.window));
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&shell.window, &activation);

    QVERIFY(!shell.window.isSettingsOpen());
}

void TestMainWindow::settingsMenuGreyedUntilFirstConfirmation() {
    Shell shell;
    shell.startUp();
    QVERIFY(!shell.command("mnuInställningar")->isEnabled());

    shell.connectTo(QStringLiteral("127.0.0.1"));

    QVERIFY(shell.command("mnuInställningar")->isEnabled());
    QCOMPARE(shell.peer.RemoteHost(), QStringLiteral("127.0.0.1"));
    QVERIFY(!shell.window.isSettingsOpen());
    // The display stands maximised in the frame.
    QMdiSubWindow* display = shell.displayWindow();
    QVERIFY(display != nullptr && display->isVisible());
    QVERIFY(display->isMaximized());
    QVERIFY(shell.window.display() != nullptr);
    // It fills the frame's inner area.
    QCOMPARE(display->geometry(), QRect(QPoint(0, 0), shell.window.mdiArea()->viewport()->size()));
}

void TestMainWindow::settingsDuringCountdownStopItAndHideTheDisplay() {
    Shell shell;
    shell.startUp();
    shell.connectTo(QStringLiteral("127.0.0.1"));
    shell.peer.serverCloses();
    shell.fake.clock.advance(3000);
    QCOMPARE(shell.window.mainCaption(), modAutoanslutningTCP::countdownCaption(17));
    // The frame names its maximised child after the program's own caption.
    QCOMPARE(shell.window.windowTitle(),
             modAutoanslutningTCP::countdownCaption(17) + QStringLiteral(" - [Skjutlagslista]"));

    shell.command("mnuInställningar")->trigger();

    QCOMPARE(shell.window.mainCaption(), QStringLiteral("Kvalnet Klient"));
    QVERIFY(!shell.program.link().tmrOmns().Enabled());
    QMdiSubWindow* display = shell.displayWindow();
    QVERIFY(display != nullptr && !display->isVisible());
    QVERIFY(shell.program.display().state().blnÅskådarbildUppe);
    QMdiSubWindow* settings = shell.window.settingsWindow();
    QVERIFY(settings != nullptr && settings->isVisible());
    QCOMPARE(settings->pos(), QPoint(0, 0));
    const int connects = shell.peer.connects;
    shell.fake.clock.advance(30000);
    QCOMPARE(shell.window.mainCaption(), QStringLiteral("Kvalnet Klient"));
    QCOMPARE(shell.peer.connects, connects);
}

void TestMainWindow::settingsOpenedAgainLookAsTheFirst() {
    Shell shell;
    shell.startUp();
    // Each fixed caption of the window as drawn, by name (the buttons, boxes and the link's state
    // show the focus, the settings stored and the connection, which differ the second time).
    auto controls = [&shell] {
        QMap<QString, QImage> drawn;
        for (QLabel* control : shell.window.settingsWindow()->findChildren<QLabel*>()) {
            if (control->isVisible() && !control->objectName().isEmpty() &&
                control->objectName() != QStringLiteral("lblStatusTCP")) {
                drawn.insert(control->objectName(), control->grab().toImage());
            }
        }
        return drawn;
    };
    const QMap<QString, QImage> first = controls();
    QVERIFY(first.size() >= 3);

    shell.connectTo(QStringLiteral("127.0.0.1"));
    QVERIFY(!shell.window.isSettingsOpen());
    // Gone, the window lets go of the fonts that it alone used.
    QCoreApplication::sendPostedEvents();
    shell.command("mnuInställningar")->trigger();
    QVERIFY(shell.window.isSettingsOpen());

    const QMap<QString, QImage> again = controls();
    QCOMPARE(again.keys(), first.keys());
    for (auto control = first.cbegin(); control != first.cend(); ++control) {
        QVERIFY2(again.value(control.key()) == control.value(), qPrintable(control.key()));
    }
}

void TestMainWindow::avslutaEndsAtOnce() {
    Shell shell;
    shell.startUp();
    shell.command("mnuAvsluta")->trigger();
    QVERIFY(shell.fake.end.hasEnded());
    QCOMPARE(shell.fake.end.endedWith, ExitStatus::Ended);
    QCOMPARE(shell.fake.dialogs.shown.size(), 0);
}

void TestMainWindow::closingTheMainWindowEndsTheProgram() {
    Shell shell;
    shell.startUp();
    QVERIFY(shell.window.isSettingsOpen());
    shell.window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(shell.fake.end.hasEnded());
    QVERIFY(!shell.window.isSettingsOpen());
}

void TestMainWindow::helpKeyOpensTheHelp_data() {
    QTest::addColumn<bool>("helpBesideProgram");
    QTest::newRow("help beside the program") << true;
    QTest::newRow("no help file: a message") << false;
}

void TestMainWindow::helpKeyOpensTheHelp() {
    QFETCH(bool, helpBesideProgram);
    QTemporaryDir empty;
    Shell shell(helpBesideProgram ? ResourceFolder : empty.path());
    shell.startUp();

    QTest::keyClick(&shell.window, Qt::Key_F1);

    if (helpBesideProgram) {
        QVERIFY(shell.window.helpWindow() != nullptr && shell.window.helpWindow()->isVisible());
        QCOMPARE(shell.window.helpWindow()->browser()->source(),
                 QUrl::fromLocalFile(ResourceFolder + QStringLiteral("/Hjälp/Kvalvy.html")));
        QCOMPARE(shell.fake.dialogs.shown.size(), 0);
    } else {
        QVERIFY(shell.window.helpWindow() == nullptr);
        const ShownMessage missing{QStringLiteral("Hjälpfilen finns inte: ") + empty.path() +
                                       QStringLiteral("/Hjälp/Kvalvy.html"),
                                   QStringLiteral("Hjälp"), MsgIcon::Critical};
        QCOMPARE(shell.fake.dialogs.shown, QList<ShownMessage>{missing});
    }
}

// The operator's last place and size of the main window, kept in the INI file, open the next
// start there; the first start keeps the design's size, and so does the 800 x 600 screen, which
// the design maximises.
void TestMainWindow::placementIsRememberedAcrossStarts() {
    QTemporaryDir configuration;
    QVERIFY(configuration.isValid());
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
    const QString ini = configuration.filePath(QStringLiteral("Kvalvy/Kvalvy.ini"));
    const auto iniText = [&ini] {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const QRect chosen(40, 50, 700, 500);
    bool designMaximises = false;
    {
        Shell shell;
        shell.startUp();
        designMaximises = shell.window.screen()->geometry().size() == QSize(800, 600);
        if (!designMaximises) {
            QCOMPARE(shell.window.size(), QSize(12120 / 15, 8700 / 15));
        }
        shell.fake.clock.advance(5000);
        QVERIFY2(!iniText().contains(QStringLiteral("[Fönster]")), qPrintable(iniText()));

        // The operator restores, moves and resizes it; a second after the last change it is kept.
        shell.window.setWindowState(Qt::WindowNoState);
        shell.window.setGeometry(chosen);
        shell.fake.clock.advance(999);
        QVERIFY(!iniText().contains(QStringLiteral("[Fönster]")));
        shell.fake.clock.advance(1);
        QVERIFY2(iniText().contains(QStringLiteral(
                     "[Fönster]\r\nVänster=40\r\nÖverkant=50\r\nBredd=700\r\nHöjd=500\r\nMaximerad=0\r\n")),
                 qPrintable(iniText()));
    }
    {
        Shell shell;
        shell.startUp();
        if (designMaximises) {
            QVERIFY(shell.window.isMaximized());
        } else {
            QVERIFY(!shell.window.isMaximized());
            QCOMPARE(shell.window.geometry(), chosen);
        }
    }
    qputenv("XDG_CONFIG_HOME", before);
}

// The program runs in its own style over Fusion; the list's grid, which draws its cells itself
// only under a style it knows by name, is given Fusion's own object.
void TestMainWindow::listDrawsItsCellsAsInFusionUnderTheProgramsStyle() {
    QApplication::setStyle(new ProgramStyle(QStringLiteral("Fusion")));
    {
        Shell shell;
        shell.startUp();
        shell.connectTo(QStringLiteral("127.0.0.1"));
        QMdiSubWindow* display = shell.displayWindow();
        QVERIFY(display != nullptr);
        const QList<GridView*> grids = display->findChildren<GridView*>();
        QCOMPARE(grids.size(), 1);
        QCOMPARE(grids.front()->style()->name(), QStringLiteral("fusion"));
        QVERIFY(grids.front()->style() != QApplication::style());
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
