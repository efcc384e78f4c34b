// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Screens that change under a full-screen list: a new resolution, a monitor unplugged. The list
// covers its screen again at once and fits it, and full screen goes to the primary screen when
// its own goes. Two virtual screens ("Hall" 1920 x 1080, primary, and "Projector" 1280 x 1024
// beside it); the changes come as Qt's own screen signals, which no virtual display can make.

#include "program_shell.h"

#include "app/full_screen.h"
#include "app/kept_list.h"
#include "display/spectator_window.h"
#include "platform/grid_view.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

namespace {

QByteArray sportBlock(int lanes) {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|1|0|52")};
    for (int lane = 1; lane <= lanes; ++lane) {
        lines << QStringLiteral("%1|Skytt %1|Sköldinge SKF|C1|Sport|60|95|0|0|0|0|0|0|0|0|95").arg(lane);
    }
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

} // namespace

class ChangingScreensTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullScreenFollowsItsScreen();

private:
    QTemporaryDir m_configuration;
};

void ChangingScreensTest::initTestCase() {
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
    QCOMPARE(QGuiApplication::screens().size(), 2);
}

void ChangingScreensTest::fullScreenFollowsItsScreen() {
    QScreen* hall = screenNamed(QStringLiteral("Hall"));
    QScreen* projector = screenNamed(QStringLiteral("Projector"));
    QVERIFY(hall != nullptr && projector != nullptr);
    QCOMPARE(QGuiApplication::primaryScreen(), hall);

    QTemporaryDir state;
    Shell shell;
    shell.program.setKeptList(KeptList(state.path()));
    shell.startUp();
    shell.connectTo(QStringLiteral("127.0.0.1"));
    shell.peer.arrive(sportBlock(30));
    shell.fake.clock.advance(500);
    // On the projector, then full screen there.
    shell.window.windowHandle()->setScreen(projector);
    shell.window.move(projector->geometry().topLeft() + QPoint(40, 40));
    QTest::keyClick(&shell.window, Qt::Key_F11);
    QCoreApplication::processEvents();
    QCOMPARE(shell.window.fullScreen().screen(), projector);
    QCOMPARE(shell.window.geometry(), projector->geometry());
    auto* display = qobject_cast<SpectatorWindow*>(shell.displayWindow());
    QVERIFY(display != nullptr);
    const auto fitsTheScreen = [&] {
        QCoreApplication::processEvents();
        return display->geometry() == shell.window.mdiArea()->viewport()->rect();
    };
    QVERIFY(fitsTheScreen());
    const double scaleAt1024 = display->grid().shownScale();

    // The projector's resolution goes down: covered again at once, and the rows are lower.
    const QRect lower(1920, 0, 1024, 768);
    emit projector->geometryChanged(lower);
    QCOMPARE(shell.window.geometry(), lower);
    QVERIFY(fitsTheScreen());
    QVERIFY2(display->grid().shownScale() < scaleAt1024,
             qPrintable(QStringLiteral("%1 -> %2").arg(scaleAt1024).arg(display->grid().shownScale())));

    // The projector is unplugged: on to the primary screen, still full screen, the list fitted.
    emit qGuiApp->screenRemoved(projector);
    QCOMPARE(shell.window.fullScreen().screen(), hall);
    QCOMPARE(shell.window.geometry(), hall->geometry());
    QVERIFY(shell.window.isFullScreen());
    QVERIFY(fitsTheScreen());
    QVERIFY(display->grid().shownScale() > scaleAt1024);
    // A change of the screen it has left is none of its business.
    emit projector->geometryChanged(QRect(1920, 0, 800, 600));
    QCOMPARE(shell.window.geometry(), hall->geometry());

    // Leaving full screen: back in a window, on a screen there is.
    QTest::keyClick(&shell.window, Qt::Key_F11);
    QVERIFY(!shell.window.isFullScreen());
    QVERIFY(QGuiApplication::screenAt(shell.window.geometry().center()) != nullptr);
}

QTEST_MAIN(ChangingScreensTest)
#include "test_changing_screens.moc"
