// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/main_window.h"

#include "app/about_window.h"
#include "app/full_screen.h"
#include "app/help_window.h"
#include "app/placement_memory.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "display/spectator_window.h"
#include "display/status_band.h"
#include "display/status_line.h"
#include "display/waiting_view.h"
#include "link/reconnect.h"
#include "platform/font_engines.h"
#include "platform/grid_view.h"
#include "platform/picture_files.h"
#include "platform/program_end.h"
#include "platform/timer.h"
#include "platform/twips.h"
#include "platform/twips_rect.h"
#include "settings/settings_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

// Places a top-level window in the middle of the screen it is on.
void centreOn(QWidget& window, const QScreen* screen) {
    if (screen == nullptr) {
        return;
    }
    QRect place = window.frameGeometry();
    place.moveCenter(screen->availableGeometry().center());
    window.move(place.topLeft());
}

} // namespace

MainWindow::MainWindow(Program& program)
    : m_program(program)
    , m_logic(program)
    , m_mdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIfrmHuvudmeny"));
    setMainCaption(modAutoanslutningTCP::normalCaption());
    // The application workspace colour.
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdiArea);
    // The designed size until Load sizes it for the screen.
    resize(twips::toPixels(12000), twips::toPixels(8295));
    buildMenus();
    m_fullScreen = std::make_unique<FullScreen>(*this, *m_mdiArea, program.platform().clock);
    // An end from full screen gives the X server's screen saver back (the desktop's hold ends
    // with the program's bus connection by itself).
    program.platform().end.beforeEnd = [this] {
        m_fullScreen->screenSaver().release();
    };
    buildFullScreenCommands();
    m_placement = new PlacementMemory(
        *this, program.platform().clock,
        [this] { return m_program.appState().strDataMapp + QStringLiteral("/Kvalvy.ini"); },
        [this] { return m_placing || m_fullScreen->isOn(); });

    // Below the child windows, on the inner area's own surface.
    m_backdrop = new WaitingView(m_mdiArea->viewport());
    m_backdropBand = new StatusBand(m_mdiArea->viewport());
    m_backdrop->hide();
    m_backdropBand->hide();
    m_mdiArea->viewport()->installEventFilter(this);
    connect(&program.statusLine(), &StatusLine::changed, this, &MainWindow::showBackdrop);
    connect(&program.display().shownList(), &model::ShownList::listShown, this,
            [this] { m_listShown = true; });
    // The status line tells the list's age as it grows.
    m_ageTick = std::make_unique<Timer>(program.platform().clock, AgeTickMs, true);
    m_ageTick->onTick = [this] {
        m_program.statusLine().timePassed();
    };
}

MainWindow::~MainWindow() {
    m_tearingDown = true;
    // The child windows go only in QWidget's destructor, when this is no MainWindow any more:
    // none of their signals may call into it then.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
    }
    m_program.platform().end.beforeEnd = nullptr;
    // The splash and the help window are windows of their own; they go with the program.
    delete m_splash;
    delete m_help;
}

QMdiSubWindow* MainWindow::settingsWindow() const {
    return m_settings;
}

frmSplash* MainWindow::splash() const {
    return m_splash;
}

HelpWindow* MainWindow::helpWindow() const {
    return m_help;
}

void MainWindow::buildMenus() {
    QMenu* mnuArkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    mnuArkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuInställningar = addCommand(mnuArkiv, QStringLiteral("mnuInställningar"),
                                  QStringLiteral("&Inställningar"), &MDIfrmHuvudmeny::mnuInställningar_Click);
    // Greyed until the operator has confirmed the settings once.
    mnuInställningar->setEnabled(false);
    // The menu shows the key; it works in a window and, the menu bar hidden, in full screen.
    mnuInställningar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    addAction(mnuInställningar);
    mnuFullScreen = mnuArkiv->addAction(QStringLiteral("Hel&skärm"));
    mnuFullScreen->setObjectName(QStringLiteral("mnuFullScreen"));
    mnuFullScreen->setCheckable(true);
    mnuFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    connect(mnuFullScreen, &QAction::triggered, this, [this](bool on) { setFullScreen(on); });
    // Its key works also where the menu bar is hidden.
    addAction(mnuFullScreen);
    mnuArkiv->addSeparator()->setObjectName(QStringLiteral("mnuLine2"));
    mnuAvsluta = addCommand(mnuArkiv, QStringLiteral("mnuAvsluta"), QStringLiteral("&Avsluta"),
                            &MDIfrmHuvudmeny::mnuAvsluta_Click);

    QMenu* mnuHjälp = menuBar()->addMenu(QStringLiteral("&Hjälp"));
    mnuHjälp->setObjectName(QStringLiteral("mnuHjälp"));
    QAction* mnuInnehall = addCommand(mnuHjälp, QStringLiteral("mnuInnehall"), QStringLiteral("&Innehåll"),
                                      &MDIfrmHuvudmeny::mnuInnehall_Click);
    mnuInnehall->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHjälp->addSeparator()->setObjectName(QStringLiteral("mnuLineHelp"));
    addCommand(mnuHjälp, QStringLiteral("mnuOm"), QStringLiteral("&Om"), &MDIfrmHuvudmeny::mnuOm_Click);
}

QAction* MainWindow::addCommand(QMenu* menu, const QString& name, const QString& caption,
                                void (MDIfrmHuvudmeny::*command)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, command] { (m_logic.*command)(); });
    return action;
}

void MainWindow::buildFullScreenCommands() {
    m_leaveFullScreen = new QAction(QStringLiteral("Lämna helskärm"), this);
    m_leaveFullScreen->setObjectName(QStringLiteral("leaveFullScreen"));
    m_leaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    m_leaveFullScreen->setEnabled(false);
    // A reflexive Esc in the settings window closes that window, not full screen: only Esc on
    // the list itself leaves it.
    connect(m_leaveFullScreen, &QAction::triggered, this, [this] {
        if (m_settings != nullptr) {
            m_settings->close();
            return;
        }
        setFullScreen(false);
    });
    addAction(m_leaveFullScreen);
}

void MainWindow::setFullScreen(bool on) {
    if (on) {
        m_fullScreen->enter();
    } else {
        m_fullScreen->leave();
    }
    m_program.setBoxesQuiet(on);
    m_program.setKeepingLists(on);
    // The settings window opens over the list in full screen; a maximised list would otherwise
    // hand its maximised state on to it.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, on);
    // Full screen has no other way back to the settings once the first settings window is
    // closed: there the command is offered before the first confirmation too.
    mnuInställningar->setEnabled(on || m_settingsConfirmed);
    mnuFullScreen->setChecked(on);
    m_leaveFullScreen->setEnabled(on);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_fullScreen->isOn()) {
        QMainWindow::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fullScreenMenu"));
    menu.addAction(mnuInställningar);
    menu.addAction(mnuFullScreen);
    menu.addSeparator();
    menu.addAction(mnuAvsluta);
    menu.exec(event->globalPos());
}

void MainWindow::setStartOptions(const CommandLineOptions& options) {
    m_startOptions = options;
    // A start full screen is a start with nobody at the keyboard: no box from the first moment.
    if (options.fullscreen) {
        m_program.setBoxesQuiet(true);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdiArea->viewport() && event->type() == QEvent::Resize) {
        showBackdrop();
    }
    return QMainWindow::eventFilter(watched, event);
}

// While the first connect runs or counts down, the audience sees the program's name and the
// server it waits for, not the inner area's grey. A display window, once loaded, shows its own.
void MainWindow::showBackdrop() {
    const StatusLine& line = m_program.statusLine();
    // In full screen also before any server is given: the hall is told what to do.
    const bool waiting = m_display == nullptr && line.waitingForList() &&
                         (!line.facts().server.isEmpty() || m_fullScreen->isOn());
    m_backdrop->setVisible(waiting);
    if (!waiting) {
        m_backdropBand->hide();
        return;
    }
    const QRect area = m_mdiArea->viewport()->rect();
    m_backdrop->setScreen(waitingScreen(m_program.appState().strAppTitel, line.facts()));
    m_backdrop->setGeometry(area);
    m_backdrop->lower();
    m_backdropBand->setStatus(line.text(), line.warning());
    m_backdropBand->setListScale(StatusBand::scaleForArea(area.height()));
    m_backdropBand->placeBeside(area);
    // The backdrop lowest, its band above it, the child windows above both.
    m_backdropBand->lower();
    m_backdrop->lower();
}

// Start-up.

void MainWindow::loadSplash() {
    m_splash = new frmSplash(m_program.identity().programFolder);
    m_splash->Load();
}

void MainWindow::showSplash() {
    if (m_splash == nullptr) {
        return;
    }
    centreOn(*m_splash, currentScreen());
    m_splash->show();
}

void MainWindow::loadMainWindow() {
    m_logic.Load();
}

void MainWindow::focusSplash() {
    if (m_splash == nullptr) {
        return;
    }
    m_splash->activateWindow();
    m_splash->setFocus();
}

void MainWindow::closeSplash() {
    if (m_splash != nullptr) {
        m_splash->close();
    }
}

// The main window.

void MainWindow::setMainCaption(const QString& caption) {
    m_caption = caption;
    setWindowTitle(caption);
}

void MainWindow::setMainIcon(const QString& path) {
    const QIcon icon = loadIcon(path);
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
}

void MainWindow::maximiseMain() {
    m_placement->maximisedByDesign();
    // Without a window manager nothing maximises a window: it then covers the screen by itself.
    if (const QScreen* screen = currentScreen()) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::resizeMainTwips(int widthTwips, int heightTwips) {
    const bool wasPlacing = std::exchange(m_placing, true);
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(twips::toPixels(widthTwips), twips::toPixels(heightTwips));
    centreOn(*this, currentScreen());
    // On the screens where the design gives the window its own size, the operator's last one
    // counts once there is one; the 800 x 600 screen, maximised by design, keeps the design.
    m_placement->restore();
    m_placing = wasPlacing;
}

void MainWindow::showMain() {
    if (m_startOptions.fullscreen && !std::exchange(m_shownOnce, true)) {
        setFullScreen(true);
        // A kiosk started again: the list it showed before, at once, until the server sends.
        m_program.showKeptList();
    } else {
        show();
    }
    raise();
    activateWindow();
    // Showing the window activates it. A window manager may hold the activation back (or give it
    // later): the first activation's work is done here all the same, and only once.
    m_logic.Activate();
    emit mainShown();
}

QSize MainWindow::screenSizeTwips() const {
    const QScreen* screen = currentScreen();
    if (screen == nullptr) {
        return {};
    }
    const QSize pixels = screen->geometry().size();
    return {twips::fromPixels(pixels.width()), twips::fromPixels(pixels.height())};
}

QScreen* MainWindow::currentScreen() const {
    QScreen* own = screen();
    return own != nullptr ? own : QGuiApplication::primaryScreen();
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        m_logic.Activate();
    }
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The child windows close with the frame, and the program ends with it: also when one of
    // them would rather stay, as the settings window does while its connect waits.
    m_mdiArea->closeAllSubWindows();
    closeSplash();
    if (m_help != nullptr) {
        m_help->close();
    }
    event->accept();
    m_program.platform().end.endNow();
}

// The display window.

frmÅskådarbild* MainWindow::display() {
    return m_display != nullptr ? &m_display->logic() : nullptr;
}

void MainWindow::showDisplay() {
    if (m_display == nullptr) {
        // Making the window loads it.
        m_display = new SpectatorWindow(m_program.display(), nullptr);
        drawGridsWithBaseStyle(*m_display);
        const Qt::WindowStates designed = m_display->windowState();
        m_mdiArea->addSubWindow(m_display);
        // A child window takes the state it was made with only once it is inside the frame.
        m_display->setWindowState(Qt::WindowNoState);
        m_display->setWindowState(designed);
        // Closed through its frame, it is unloaded at once though destroyed only later.
        connect(m_display, &SpectatorWindow::unloaded, this, [this] {
            m_display = nullptr;
            showBackdrop();
        });
        m_display->followStatus(m_program.statusLine(), m_program.appState().strAppTitel);
        m_fullScreen->setDisplay(m_display);
        showBackdrop();
    }
    m_display->show();
    m_mdiArea->setActiveSubWindow(m_display);
}

// The grid draws its cells itself where its style is Fusion (or the common style), which it asks
// by name; the program's style is Fusion under another name (ProgramStyle), so the grid is given
// Fusion's own object: it draws the same, on its quick way.
void MainWindow::drawGridsWithBaseStyle(QWidget& window) {
    const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
    if (style == nullptr) {
        return;
    }
    for (GridView* grid : window.findChildren<GridView*>()) {
        grid->setStyle(style->baseStyle());
    }
}

void MainWindow::maximiseDisplay() {
    if (m_display != nullptr) {
        m_display->showMaximized();
    }
}

void MainWindow::displayOptionsChanged() {
    if (m_display != nullptr) {
        m_display->hallOptionsChanged();
    }
}

void MainWindow::hideDisplay() {
    // In full screen the settings come over the list, which goes on updating and turning its
    // pages under them.
    if (m_display != nullptr && !m_fullScreen->isOn()) {
        m_display->hide();
    }
}

// The settings window.

void MainWindow::loadSettings() {
    auto* form = new frmInställningar(m_program.settings(), nullptr);
    m_settings = m_mdiArea->addSubWindow(form);
    m_settings->setObjectName(QStringLiteral("frmInställningarFönster"));
    m_settings->setAttribute(Qt::WA_DeleteOnClose);
    // The window unloads itself when the operator is done with it; it is gone for the menu at once,
    // though destroyed only later.
    connect(form, &frmInställningar::unloaded, this, [this] {
        if (QMdiSubWindow* closing = std::exchange(m_settings, nullptr)) {
            closing->close();
        }
    });
    connect(m_settings, &QObject::destroyed, this, [this] { settingsClosed(); });
    // The first settings window of the run takes what the start asks: the server as if typed,
    // and "&Anslut" pressed once the window is up (by --connect or "Autoanslut"), so that the
    // whole connect runs as designed.
    if (std::exchange(m_firstSettings, false)) {
        if (m_startOptions.server) {
            form->typeServerName(*m_startOptions.server);
        }
        if (m_startOptions.connect || m_program.settings().state().autoConnect) {
            QTimer::singleShot(0, form, [form] { form->pressConnect(); });
        }
    }
}

void MainWindow::openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    if (m_settings == nullptr) {
        loadSettings();
    }
    m_settings->setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
    // A window that has grown beyond its design (the web view's address below the buttons) is
    // shown whole; otherwise the window keeps the designed place and size.
    if (const auto* form = dynamic_cast<const frmInställningar*>(m_settings->widget())) {
        m_settings->resize(m_settings->width(), m_settings->height() + form->grownBy());
    }
    m_settings->show();
    m_mdiArea->setActiveSubWindow(m_settings);
}

// Opening the settings stopped the countdown, for the operator to connect by hand. A settings
// window closed in full screen without a connect (Esc, its close box) leaves nobody to do that:
// the countdown starts again, so that the screen does not wait for ever.
void MainWindow::settingsClosed() {
    // The style keeps what it drew the window's controls with (their frames and bevels, its group
    // box frame) in QPixmapCache: nothing else draws those, and whatever else the cache held is
    // drawn again when it is next shown.
    if (!m_tearingDown) {
        QPixmapCache::clear();
    }
    // Qt's font cache keeps the engines that the splash and the settings window alone drew with
    // (their faces' files mapped, their shaping tables copied): let go while no list has been on
    // screen. Once one has, its kept glyphs hold engines that a release would leave beside new
    // ones.
    if (!m_tearingDown && !m_listShown) {
        QTimer::singleShot(0, this, [this] {
            if (!m_listShown) {
                releaseUnusedFontEngines();
            }
        });
    }
    if (m_tearingDown || !m_fullScreen->isOn() || !m_settingsConfirmed) {
        return;
    }
    m_program.link().resumeAttempts();
}

bool MainWindow::isSettingsOpen() const {
    return m_settings != nullptr;
}

void MainWindow::enableSettingsMenu() {
    m_settingsConfirmed = true;
    mnuInställningar->setEnabled(true);
}

// About and help.

void MainWindow::showAbout() {
    frmOm about(m_program, this);
    about.Load();
    about.exec();
}

void MainWindow::showHelp(const QString& path) {
    if (m_help == nullptr) {
        m_help = new HelpWindow(m_program.appState().strAppTitel, nullptr);
        m_help->setWindowIcon(windowIcon());
    }
    m_help->showFile(path);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
