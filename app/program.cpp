// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/program.h"

#include "app/app_log.h"
#include "app/web_wiring.h"
#include "app/window_system.h"
#include "display/page_turning.h"
#include "display/spectator_display.h"
#include "platform/grid.h"
#include "platform/tcp_peer.h"

#include <QTime>

#include <utility>

Q_LOGGING_CATEGORY(lcApp, "kvalvy.app", QtInfoMsg)

namespace {
constexpr int SplashMs = 2500;
const QString BadBlockNotice = QStringLiteral("Felaktigt block från servern");
} // namespace

Program::Program(Platform& platform, TcpPeer& tcpPeer, Identity identity)
    : m_platform(platform)
    , m_tcpPeer(tcpPeer)
    , m_identity(std::move(identity))
    , m_operatorDialogs(platform.dialogs)
    , m_operatorPlatform{platform.clock, platform.pump, m_operatorDialogs, platform.end}
    , m_displayDialogs(m_operatorDialogs)
    , m_notices(m_displayDialogs)
    , m_displayPlatform{platform.clock, platform.pump, m_notices, platform.end}
    , m_tmrSplash(platform.clock, SplashMs)
    , m_link(m_displayPlatform, m_operatorDialogs, tcpPeer, *this)
    , m_display(m_displayPlatform, *this)
    , m_settings(m_operatorPlatform, *this)
    , m_webView(platform.clock)
    , m_statusLine(platform.clock, [] { return QTime::currentTime(); }) {
    m_display.tmrFlyttaScrollbar().onTick = [this] {
        if (frmÅskådarbild* display = windows().display()) {
            flyttaScrollbar(m_display.state(), m_display.paging(m_settings.state().intTeckenStorlek),
                            display->vbagrVisa());
            const PagePosition page = pageOnScreen();
            m_statusLine.pageShown(page.page, page.pages);
        }
    };
    m_notices.setHeldBack([](const QString& text, int heldBackSoFar) {
        qCInfo(lcApp) << "box not opened while another is open:" << text << "(" << heldBackSoFar
                      << "held back so far)";
    });
    m_displayDialogs.instead = [this](const QString& text, const QString& title) {
        qCWarning(lcApp).noquote() << title << text.simplified();
        // The audience gets a short word of it; the log keeps the whole text.
        m_statusLine.notice(text == Connection::DisplayMissingText ? text : BadBlockNotice);
    };
    m_operatorDialogs.instead = [this](const QString& text, const QString& title) {
        qCWarning(lcApp).noquote() << title << text.simplified();
        m_statusLine.notice(title.isEmpty() ? text : title + QStringLiteral(": ") + text);
    };
    m_link.setStatusObserver([this](LinkStatus status, int secondsLeft) {
        followLink(status, secondsLeft);
        m_webView.setContact(contactAfter(m_webView.snapshot().contact, status));
    });
    m_display.setListObserver([this](bool /*rebuilt*/) {
        const PagePosition page = pageOnScreen();
        m_statusLine.listShown(page.page, page.pages);
        // The list kept from before a restart is old: marked so, and no browser's live list.
        if (keptListReachedScreen(page.page, page.pages)) {
            return;
        }
        if (const frmÅskådarbild* display = windows().display()) {
            m_webView.showList(listForBrowsers(display->onScreen()));
        }
    });
}

Program::~Program() = default;

void Program::showDisplayAgain() {
    if (m_display.state().blnÅskådarbildUppe && windows().display() != nullptr) {
        windows().showDisplay();
    }
}

void Program::followLink(LinkStatus status, int secondsLeft) {
    switch (status) {
    case LinkStatus::Connecting:
        m_statusLine.connecting(m_tcpPeer.RemoteHost());
        break;
    case LinkStatus::Connected:
        m_statusLine.connected();
        break;
    case LinkStatus::Lost:
        // The countdown starts right after, from its full length.
        m_statusLine.lost(modAutoanslutningTCP::CountdownSeconds);
        break;
    case LinkStatus::Countdown:
        m_statusLine.countdown(secondsLeft);
        break;
    case LinkStatus::Reconnecting:
        m_statusLine.reconnecting();
        break;
    }
}

PagePosition Program::pageOnScreen() {
    frmÅskådarbild* display = windows().display();
    const int rows = display != nullptr ? display->vbagrVisa().RowCount() : 0;
    return pagePosition(m_display.state().intScrollRad, rows,
                        m_display.paging(m_settings.state().intTeckenStorlek));
}

bool Program::displayUp() const {
    return m_display.state().blnÅskådarbildUppe && windows().display() != nullptr;
}

void Program::setBoxesQuiet(bool quiet) {
    m_operatorDialogs.setQuiet(quiet);
    m_displayDialogs.setQuiet(quiet);
}

// A block refused while no display window is up. Before the display has ever been opened every
// refusal says so, as designed; once the operator has closed an open display, the box comes once
// and the following blocks are refused without it until the display takes a block again. (In
// full screen the box, like the display's, goes to the log and the status line.)
bool Program::tellRefusal() {
    if (!m_displayOpened) {
        return true;
    }
    return !std::exchange(m_refusalTold, true);
}

void Program::blockReady() {
    m_refusalTold = false;
    if (frmÅskådarbild* display = windows().display()) {
        display->blockReady();
    }
}

void Program::setMainCaption(const QString& caption) {
    windows().setMainCaption(caption);
}

void Program::showDisplayMaximised() {
    m_displayOpened = true;
    windows().showDisplay();
    windows().maximiseDisplay();
}

BlockTake Program::takeBlock(qint64 nowMs) {
    BlockTake take = m_link.reception().take(nowMs);
    if (m_keptLines) {
        // The server's own block, come meanwhile, goes before the kept one.
        if (take.answer != BlockTake::Answer::NoBlock) {
            m_keptLines.reset();
            m_keptShownAt.reset();
        } else {
            take.answer = BlockTake::Answer::Lines;
            take.lines = *std::exchange(m_keptLines, std::nullopt);
            return take;
        }
    }
    if (take.answer == BlockTake::Answer::Lines) {
        m_takenLines = take.lines;
    }
    return take;
}

bool Program::showKeptList() {
    const std::optional<KeptList::List> kept = m_keptList.read();
    if (!kept) {
        return false;
    }
    qCInfo(lcApp) << "the list kept from" << kept->shownAt.toLocalTime().toString(Qt::ISODate)
                  << "on screen until the server sends";
    m_keptLines = kept->lines;
    m_keptShownAt = kept->shownAt;
    m_display.rebuildAtNextRefresh();
    showDisplayMaximised();
    if (frmÅskådarbild* display = windows().display()) {
        display->blockReady();
    }
    return true;
}

bool Program::keptListReachedScreen(int page, int pages) {
    if (m_keptShownAt) {
        const QDateTime shownAt = *std::exchange(m_keptShownAt, std::nullopt);
        m_statusLine.oldListShown(shownAt.toLocalTime().time(), shownAt.secsTo(wallClock()), page, pages);
        return true;
    }
    if (m_keepingLists && !m_keptList.keep(m_takenLines, wallClock())) {
        qCWarning(lcApp) << "the list on screen could not be kept in" << m_keptList.filePath();
    }
    return false;
}

qint16 Program::intTeckenStorlek() const {
    return m_settings.state().intTeckenStorlek;
}

qint32 Program::lngBytIntervall() const {
    return m_settings.state().lngBytIntervall;
}

QString Program::applicationTitle() const {
    return m_identity.title;
}

QString Program::strAppTitel() const {
    return m_appState.strAppTitel;
}

QString Program::strIkonMapp() const {
    return m_appState.strIkonMapp;
}

QString Program::strDataMapp() const {
    return m_appState.strDataMapp;
}

bool Program::connected() const {
    return m_link.state().blnAnsluten;
}

bool Program::timedOut() const {
    return m_link.state().blnTimeoutTCP;
}

SettingsHost::ConnectOutcome Program::connect(const QString& serverName, Timer& tmrTimeoutTCP,
                                              const std::function<void()>& showWaiting) {
    switch (m_link.connection().anslutFrånInställningar(serverName, tmrTimeoutTCP, showWaiting)) {
    case Connection::Outcome::NameMissing:
        return ConnectOutcome::NameMissing;
    case Connection::Outcome::Failed:
        return ConnectOutcome::Failed;
    case Connection::Outcome::Connected:
        break;
    }
    return ConnectOutcome::Connected;
}

void Program::connectTimedOut() {
    m_link.connection().timedOut();
}

void Program::attemptSettled() {
    m_link.connection().attemptSettled();
}

void Program::pageIntervalChanged(int ms) {
    m_display.tmrFlyttaScrollbar().setInterval(ms);
}

void Program::enableSettingsMenu() {
    windows().enableSettingsMenu();
}

void Program::rebuildAndShowDisplay() {
    m_displayOpened = true;
    m_display.rebuildAtNextRefresh();
    windows().showDisplay();
    m_link.connection().displayCameUp();
}

QString Program::webAddress() const {
    return m_webView.address().toString();
}

void Program::useWebOptions(std::optional<quint16> port, const QHostAddress& bind) {
    m_webBind = bind;
    if (port) {
        m_webFromCommandLine = true;
        startWebView(*port);
    }
}

void Program::webViewSettingsChanged() {
    // The command line's port holds for the whole run.
    if (m_webFromCommandLine) {
        return;
    }
    const SettingsState& settings = m_settings.state();
    if (!settings.webView) {
        m_webView.stop();
        m_webFailure.clear();
        m_statusLine.setWebAddress({});
    } else if (!m_webView.running() || m_webView.server().port() != settings.webPort) {
        startWebView(settings.webPort);
    }
}

void Program::startWebView(quint16 port) {
    // A port that cannot be had is logged and told in the settings window; the display runs all
    // the same.
    m_webFailure =
        m_webView.start(m_webBind, port)
            ? QString()
            : QStringLiteral("Webbvyn kunde inte starta på port %1. Är porten upptagen?").arg(port);
    // On the status line without the scheme: that is what a spectator types.
    m_statusLine.setWebAddress(m_webView.address().authority());
}
