#include "app/main_window.h"

#include "app/about_window.h"
#include "app/help_window.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "display/spectator_window.h"
#include "platform/picture_files.h"
#include "platform/program_end.h"
#include "platform/twips.h"
#include "platform/twips_rect.h"
#include "settings/settings_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScreen>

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
    setMainCaption(QStringLiteral("Kvalnet Klient"));
    // The application workspace colour.
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdiArea);
    // The designed size until Load sizes it for the screen.
    resize(twips::toPixels(12000), twips::toPixels(8295));
    buildMenus();
}

MainWindow::~MainWindow() {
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
    mnuArkiv->addSeparator()->setObjectName(QStringLiteral("mnuLine2"));
    addCommand(mnuArkiv, QStringLiteral("mnuAvsluta"), QStringLiteral("&Avsluta"),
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
    // Without a window manager nothing maximises a window: it then covers the screen by itself.
    if (const QScreen* screen = currentScreen()) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::resizeMainTwips(int widthTwips, int heightTwips) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(twips::toPixels(widthTwips), twips::toPixels(heightTwips));
    centreOn(*this, currentScreen());
}

void MainWindow::showMain() {
    show();
    raise();
    activateWindow();
    // Showing the window activates it. A window manager may hold the activation back (or give it
    // later): the first activation's work is done here all the same, and only once.
    m_logic.Activate();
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
        const Qt::WindowStates designed = m_display->windowState();
        m_mdiArea->addSubWindow(m_display);
        // A child window takes the state it was made with only once it is inside the frame.
        m_display->setWindowState(Qt::WindowNoState);
        m_display->setWindowState(designed);
        // Closed through its frame, it is unloaded at once though destroyed only later.
        connect(m_display, &SpectatorWindow::unloaded, this, [this] { m_display = nullptr; });
    }
    m_display->show();
    m_mdiArea->setActiveSubWindow(m_display);
}

void MainWindow::maximiseDisplay() {
    if (m_display != nullptr) {
        m_display->showMaximized();
    }
}

void MainWindow::hideDisplay() {
    if (m_display != nullptr) {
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
}

void MainWindow::openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    if (m_settings == nullptr) {
        loadSettings();
    }
    m_settings->setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
    m_settings->show();
    m_mdiArea->setActiveSubWindow(m_settings);
}

bool MainWindow::isSettingsOpen() const {
    return m_settings != nullptr;
}

void MainWindow::enableSettingsMenu() {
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
