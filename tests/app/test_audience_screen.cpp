// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// What the hall sees: full screen with nothing but the list, the status line through a whole run
// (connect, update, page turn, loss, countdown, reconnection) in virtual time, the waiting screen
// in place of grey, and "&Avbryt" giving the list back.

#include "hall_blocks.h"
#include "program_shell.h"

#include "app/full_screen.h"
#include "display/spectator_window.h"
#include "display/status_band.h"
#include "display/waiting_view.h"
#include "platform/grid_model.h"
#include "platform/grid_view.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

QByteArray sportBlock(int lanes, bool fresh, int firstSeries = 0) {
    return hallSportBlock(lanes, fresh, firstSeries);
}

// A shell connected to 127.0.0.1 with a list of 22 lanes on screen, its wall clock at 14:00:00
// when the virtual clock starts.
struct Hall : Shell {
    Hall() {
        program.statusLine().setWallTime([this] { return QTime(14, 0).addMSecs(int(fake.clock.now())); });
    }
    void startConnected() {
        startUp();
        connectTo(QStringLiteral("127.0.0.1"));
    }
    void block(const QByteArray& bytes) {
        peer.arrive(bytes);
        fake.clock.advance(500);
        // The views lay themselves out from the event loop.
        QCoreApplication::processEvents();
    }
    [[nodiscard]] SpectatorWindow* display() const { return qobject_cast<SpectatorWindow*>(displayWindow()); }
    [[nodiscard]] QString statusText() const {
        const SpectatorWindow* shown = display();
        return shown != nullptr && shown->statusBand().isVisibleTo(shown) ? shown->statusBand().text()
                                                                          : QString();
    }
};

bool pointerBlank() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

} // namespace

class AudienceScreenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullScreenShowsOnlyTheList_data();
    void fullScreenShowsOnlyTheList();
    void fullScreenKeepsTheOperatorsCommands();
    void statusLineFollowsARun();
    void waitingScreenWhileTheFirstConnectRuns();
    void avbrytGivesTheListBackAsItWas();
    void settingsKeyWorksInAWindow();
    void closedListWindowRefusesWithOneBox();
    void fullScreenPutsNoBoxOverTheList_data();
    void fullScreenPutsNoBoxOverTheList();
    void spoiledBlocksShowNoList();
    void laneLessBlockKeepsTheColumns_data();
    void laneLessBlockKeepsTheColumns();
    void eachLineOfABlockInItsOwnEncoding();

private:
    QTemporaryDir m_configuration;
};

void AudienceScreenTest::initTestCase() {
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
}

void AudienceScreenTest::fullScreenShowsOnlyTheList_data() {
    QTest::addColumn<int>("leaveKey");
    QTest::newRow("F11 leaves") << int(Qt::Key_F11);
    QTest::newRow("Esc leaves") << int(Qt::Key_Escape);
}

void AudienceScreenTest::fullScreenShowsOnlyTheList() {
    QFETCH(int, leaveKey);
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(30, true));
    SpectatorWindow* display = hall.display();
    QVERIFY(display != nullptr);
    GridView& grid = display->grid();
    QVERIFY(grid.verticalScrollBar()->isVisible());
    // The window as it stood, to come back to: its caption in the frame's, its buttons in the
    // menu bar, its place and its list's.
    const auto standing = [&] {
        const QWidget* buttons = hall.window.menuBar()->cornerWidget(Qt::TopRightCorner);
        return QStringList{hall.window.windowTitle(),
                           QString::number(buttons != nullptr && buttons->isVisible()),
                           QStringLiteral("%1 %2").arg(display->width()).arg(display->height()),
                           QStringLiteral("%1 %2").arg(grid.width()).arg(grid.height()),
                           QString::number(display->isMaximized())};
    };
    const QStringList before = standing();
    QCOMPARE(before.mid(0, 2),
             (QStringList{QStringLiteral("Kvalnet Klient - [Länsmästerskap - Skjutlag 3 - Dag 1]"), "1"}));

    QTest::keyClick(&hall.window, Qt::Key_F11);
    QVERIFY(hall.window.isFullScreen());
    QVERIFY(!hall.window.menuBar()->isVisible());
    // No frame and no caption around the list, and no scroll bar beside it.
    QVERIFY(display->isVisible());
    QVERIFY(display->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(display->geometry(), hall.window.mdiArea()->viewport()->rect());
    QVERIFY(!grid.verticalScrollBar()->isVisible());
    QCOMPARE(hall.window.mdiArea()->frameShape(), QFrame::NoFrame);
    QVERIFY(hall.command("mnuFullScreen")->isChecked());
    // The list goes on as it was.
    QCOMPARE(grid.RowCount(), 30);
    hall.fake.clock.advance(PointerHider::IdleMs);
    QVERIFY(pointerBlank());

    QTest::keyClick(&hall.window, Qt::Key(leaveKey));
    QVERIFY(!hall.window.isFullScreen());
    QVERIFY(hall.window.menuBar()->isVisible());
    QVERIFY(!display->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(display->isVisible());
    QVERIFY(grid.verticalScrollBar()->isVisible());
    QVERIFY(!hall.command("mnuFullScreen")->isChecked());
    QVERIFY(!pointerBlank());
    QCoreApplication::processEvents();
    QCOMPARE(standing(), before);
    // Esc means nothing outside full screen.
    QTest::keyClick(&hall.window, Qt::Key_Escape);
    QVERIFY(!hall.window.isFullScreen());
}

// Without the menu bar the operator still reaches the settings: by a right click or Ctrl+,.
void AudienceScreenTest::fullScreenKeepsTheOperatorsCommands() {
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(5, true));
    hall.command("mnuFullScreen")->trigger();
    QVERIFY(hall.window.isFullScreen());

    QStringList offered;
    QTimer::singleShot(0, &hall.window, [&offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                offered << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            }
            menu->close();
        }
    });
    QWidget* list = hall.display()->grid().viewport();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(20, 20), list->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(list, &rightClick);
    QCOMPARE(offered, (QStringList{QStringLiteral("mnuInställningar"), QStringLiteral("mnuFullScreen"),
                                   QStringLiteral("-"), QStringLiteral("mnuAvsluta")}));

    // The popup gone, the frame is the active window again.
    hall.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hall.window));
    QTest::keyClick(&hall.window, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(hall.window.isSettingsOpen());
    // Over the list, which stays on screen.
    QVERIFY(hall.display()->isVisible());
    QVERIFY(hall.window.isFullScreen());
}

void AudienceScreenTest::statusLineFollowsARun() {
    Hall hall;
    hall.startConnected();
    SpectatorWindow* display = hall.display();
    QVERIFY(display != nullptr);
    QCOMPARE(hall.statusText(), QStringLiteral("Ansluten till 127.0.0.1"));

    hall.fake.clock.advance(500);
    hall.block(sportBlock(22, true));
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:03 · Sida 1 av 2"));
    QVERIFY(!display->statusBand().warning());
    // Below the grid, where the window leaves room at 800 x 600 and the list shows whole.
    QVERIFY(display->statusBand().geometry().top() > display->grid().geometry().bottom());

    hall.fake.clock.advance(30000);
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:03 · Sida 2 av 2"));

    // The moment the connection goes, the line says so, and counts down every second.
    hall.peer.serverCloses();
    QCOMPARE(hall.statusText(),
             QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s · Senast uppdaterad 14:00:03 · "
                            "Sida 2 av 2"));
    QVERIFY(display->statusBand().warning());
    hall.fake.clock.advance(1000);
    QCOMPARE(hall.statusText(),
             QStringLiteral("Ingen kontakt med servern · Nytt försök om 19 s · Senast uppdaterad 14:00:03 · "
                            "Sida 2 av 2"));

    // Back after the countdown, with the old list until the next block.
    hall.peer.answerConnect = true;
    hall.fake.clock.advance(19000);
    QVERIFY(hall.program.link().state().blnAnsluten);
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:03 · Sida 2 av 2"));
    QVERIFY(!display->statusBand().warning());
    hall.block(sportBlock(22, false, 95));
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:54 · Sida 2 av 2"));
    // The page turns on as before: the next tick brings the top back.
    hall.fake.clock.advance(10000);
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:54 · Sida 1 av 2"));
}

void AudienceScreenTest::waitingScreenWhileTheFirstConnectRuns() {
    Hall hall;
    hall.startUp();
    // Before the operator has asked for any server: the design's empty area behind the settings.
    QVERIFY(!hall.window.backdrop().isVisible());

    hall.settingsControl<QLineEdit>("txtRemoteDatornamn")->setText(QStringLiteral("hallen"));
    QTest::mouseClick(hall.settingsControl<QPushButton>("cmdAnslut"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The attempt failed after 5 s: the countdown runs and no display window is loaded.
    QCOMPARE(hall.displayWindow(), nullptr);
    QVERIFY(hall.window.backdrop().isVisible());
    QCOMPARE(hall.window.backdrop().title(), QStringLiteral("Kvalvy"));
    QCOMPARE(hall.window.backdrop().detail(), QStringLiteral("Väntar på servern hallen"));
    const auto* band =
        hall.window.mdiArea()->viewport()->findChild<StatusBand*>(QStringLiteral("statusLine"));
    QVERIFY(band != nullptr && band->isVisible());
    QCOMPARE(band->text(), QStringLiteral("Ingen kontakt med servern · Nytt försök om 20 s"));

    // Connected at the end of the countdown: the display window, with no list yet, says so.
    hall.peer.answerConnect = true;
    hall.fake.clock.advance(20000);
    SpectatorWindow* display = hall.display();
    QVERIFY(display != nullptr);
    QVERIFY(!hall.window.backdrop().isVisible());
    QVERIFY(display->waitingView().isVisible());
    QCOMPARE(display->waitingView().detail(), QStringLiteral("Väntar på skjutlagslistan från hallen"));
    hall.block(sportBlock(3, true));
    QVERIFY(!display->waitingView().isVisible());
    QCOMPARE(display->grid().RowCount(), 3);
}

void AudienceScreenTest::avbrytGivesTheListBackAsItWas() {
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(22, true));
    hall.block(sportBlock(22, false, 97));
    hall.fake.clock.advance(30000);
    GridView& grid = hall.display()->grid();
    const QString lane22 = grid.CellText(22, 5);
    QCOMPARE(lane22, QStringLiteral("97"));

    hall.command("mnuInställningar")->trigger();
    QVERIFY(!hall.display()->isVisible());
    auto* avbryt = hall.settingsControl<QPushButton>("cmdAvsluta");
    QCOMPARE(avbryt->text(), QStringLiteral("&Avbryt"));
    QTest::mouseClick(avbryt, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!hall.window.isSettingsOpen());
    QVERIFY(hall.display()->isVisible());
    QVERIFY(hall.display()->isMaximized());
    // The same list, on the same page, not built anew.
    QCOMPARE(grid.RowCount(), 22);
    QCOMPARE(grid.CellText(22, 5), lane22);
    QCOMPARE(hall.program.display().state().intScrollRad, qint16(22));
    QVERIFY(!hall.program.display().state().blnNyttRutnät);
}

// Ctrl+, is the settings' key in a window as in full screen, and the menu says so.
void AudienceScreenTest::settingsKeyWorksInAWindow() {
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(3, true));
    QVERIFY(!hall.window.isFullScreen());
    QCOMPARE(hall.command("mnuInställningar")->shortcut().toString(QKeySequence::NativeText),
             QKeySequence(Qt::CTRL | Qt::Key_Comma).toString(QKeySequence::NativeText));
    hall.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hall.window));

    QTest::keyClick(&hall.window, Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(hall.window.isSettingsOpen());
}

// The operator closes the list window by mistake while the server goes on sending.
void AudienceScreenTest::closedListWindowRefusesWithOneBox() {
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(4, true));
    const ShownMessage refusal{QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!"),
                               QStringLiteral("Fel"), MsgIcon::Critical};

    hall.displayWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int update = 1; update <= 3; ++update) {
        hall.block(sportBlock(4, false, 90 + update));
    }
    QCOMPARE(hall.fake.dialogs.shown, QList<ShownMessage>{refusal});

    // The operator's next confirmation opens the list again, and the next block shows on it.
    hall.command("mnuInställningar")->trigger();
    QTest::mouseClick(hall.settingsControl<QPushButton>("cmdAnslut"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hall.block(sportBlock(4, false, 99));
    QCOMPARE(hall.display()->grid().CellText(4, 5), QStringLiteral("99"));
    QCOMPARE(hall.fake.dialogs.shown.size(), 1);

    // Closed again, it says so once again.
    hall.displayWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    hall.block(sportBlock(4, false, 98));
    hall.block(sportBlock(4, false, 97));
    QCOMPARE(hall.fake.dialogs.shown, (QList<ShownMessage>{refusal, refusal}));
}

void AudienceScreenTest::fullScreenPutsNoBoxOverTheList_data() {
    QTest::addColumn<bool>("closeTheList");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    QTest::newRow("a header whose squad is no number: a short word, the routine's text in the log")
        << false << QByteArray("Länsmästerskap|Sport|Dag 1|A|1|0|52\r\n")
        << QStringLiteral("Felaktigt block från servern");
    QTest::newRow("a block while the list window is closed")
        << true << sportBlock(4, false, 91)
        << QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!");
}

// What is a box in a window is, in full screen, a line in the log and for a while the status line.
void AudienceScreenTest::fullScreenPutsNoBoxOverTheList() {
    QFETCH(bool, closeTheList);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    const auto run = [&](Hall& hall, bool fullScreen) {
        hall.startConnected();
        hall.block(sportBlock(4, true));
        if (fullScreen) {
            QTest::keyClick(&hall.window, Qt::Key_F11);
        }
        if (closeTheList) {
            hall.displayWindow()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        hall.block(bytes);
    };
    Hall windowed;
    run(windowed, false);
    QCOMPARE(windowed.fake.dialogs.shown.size(), 1);

    Hall hall;
    run(hall, true);
    QVERIFY(hall.window.isFullScreen());
    QCOMPARE(hall.fake.dialogs.shown, QList<ShownMessage>{});
    QCOMPARE(hall.program.statusLine().text(), notice);
    QVERIFY(hall.program.statusLine().warning());
    hall.fake.clock.advance(StatusLine::NoticeMs);
    QCOMPARE(hall.program.statusLine().text(), QStringLiteral("Senast uppdaterad 14:00:03"));
    if (!closeTheList) {
        QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:03"));
    }
}

// Every header spoiled: no list has been shown, so the hall sees the waiting screen, and the line
// claims no update; the first readable block shows as usual.
void AudienceScreenTest::spoiledBlocksShowNoList() {
    Hall hall;
    hall.startConnected();
    QStringList spoiled = QString::fromUtf8(sportBlock(22, true)).split(QStringLiteral("\r\n"));
    spoiled[0] = QStringLiteral("Länsmästerskap|Sport|Dag 1");
    hall.fake.dialogs.whileShown = nullptr;
    for (int block = 0; block < 3; ++block) {
        hall.block(spoiled.join(QStringLiteral("\r\n")).toUtf8());
    }
    SpectatorWindow* display = hall.display();
    QVERIFY(!hall.fake.dialogs.shown.isEmpty());
    QVERIFY(display->waitingView().isVisible());
    QCOMPARE(hall.statusText(), QStringLiteral("Ansluten till 127.0.0.1"));

    hall.block(sportBlock(22, true));
    QVERIFY(!display->waitingView().isVisible());
    QCOMPARE(hall.statusText(), QStringLiteral("Senast uppdaterad 14:00:04 · Sida 1 av 2"));
}

void AudienceScreenTest::laneLessBlockKeepsTheColumns_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("columns");
    QTest::newRow("the same squad, built anew")
        << QByteArray("Länsmästerskap|Sport|Dag 1|3|1|0|52\r\n") << 12;
    QTest::newRow("the same competition, the next squad")
        << QByteArray("Länsmästerskap|Sport|Dag 1|4|1|0|52\r\n") << 12;
    QTest::newRow("another competition of another type")
        << QByteArray("Klubbmästerskap|Nat|Final|1|1|0|52\r\n") << 13;
    QTest::newRow("a header without its line end") << QByteArray("Länsmästerskap|Sport|Dag 1|5|1|0|52") << 12;
}

// A block with a header and no lanes, after a list: the list window keeps its column titles,
// with no rows, and the waiting screen of the run's start does not come back over it.
void AudienceScreenTest::laneLessBlockKeepsTheColumns() {
    QFETCH(QByteArray, header);
    QFETCH(int, columns);
    Hall hall;
    hall.startConnected();
    hall.block(sportBlock(22, true));
    SpectatorWindow* display = hall.display();
    QVERIFY(!display->waitingView().isVisible());

    hall.block(header);
    QCOMPARE(hall.fake.dialogs.shown, QList<ShownMessage>{});
    GridView& grid = display->grid();
    QCOMPARE(grid.ColumnCount(), columns);
    QCOMPARE(grid.RowCount(), 0);
    QVERIFY(grid.isVisible());
    QVERIFY(grid.horizontalHeader()->isVisible());
    QVERIFY(!display->waitingView().isVisible());

    hall.block(sportBlock(3, true));
    QCOMPARE(grid.RowCount(), 3);
    QVERIFY(!display->waitingView().isVisible());
}

// A server whose header comes in UTF-8 and one of whose lanes was typed in an 8-bit program.
void AudienceScreenTest::eachLineOfABlockInItsOwnEncoding() {
    Hall hall;
    hall.startConnected();
    hall.block("L\xc3\xa4nsm\xc3\xa4sterskap|Sport|Dag 1|3|1|0|52\r\n"
               "1|\xc3\x85sa \xc3\x96"
               "berg|V\xc3\xa4ster\xc3\xa5s SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0\r\n"
               "2|Bj\xf6rn Str\xf6m|Sk\xf6ldinge SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0\r\n");
    const GridView& grid = hall.display()->grid();
    QCOMPARE(hall.display()->caption(), QStringLiteral("Länsmästerskap - Skjutlag 3 - Dag 1"));
    QCOMPARE(
        (QStringList{grid.CellText(1, 2), grid.CellText(1, 3), grid.CellText(2, 2), grid.CellText(2, 3)}),
        (QStringList{QStringLiteral("Åsa Öberg"), QStringLiteral("Västerås SKF"),
                     QStringLiteral("Björn Ström"), QStringLiteral("Sköldinge SKF")}));
}

QTEST_MAIN(AudienceScreenTest)
#include "test_audience_screen.moc"
