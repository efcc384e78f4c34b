// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/program.h"

#include "app/app_log.h"
#include "app/window_system.h"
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
            m_display.turnPage(display->vbagrVisa());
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
    // The status line first, as the hall sees it, then the spectators' phones.
    m_statusLine.follow(m_link.news());
    m_statusLine.follow(m_display.shownList());
    m_webView.follow(m_link.news());
    m_webView.follow(m_display.shownList());
    // The list kept from before a restart is old: marked so in the status line, and no live list
    // for the browsers. Every list from the server is kept in its place.
    QObject::connect(&m_display.shownList(), &model::ShownList::listShown, &m_statusLine, [this] {
        const model::ShownList& shown = m_display.shownList();
        if (keptListReachedScreen(shown.page(), shown.pages())) {
            m_webView.showList({});
        }
    });
    m_webView.setAddressObserver([this] { showWebAddresses(); });
}

Program::~Program() = default;

void Program::showDisplayAgain() {
    if (m_display.state().blnÅskådarbildUppe && windows().display() != nullptr) {
        windows().showDisplay();
    }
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
    m_keptWriter.finish();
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
    if (m_keepingLists) {
        // Off the display's thread: the list is drawn without waiting for the disk.
        m_keptWriter.keep(m_keptList, m_takenLines, wallClock());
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

model::ConnectOutcome Program::connect(const QString& serverName, Timer& tmrTimeoutTCP,
                                       const std::function<void()>& showWaiting) {
    return m_link.connection().connectFromSettings(serverName, tmrTimeoutTCP, showWaiting);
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

void Program::hallSettingsChanged() {
    const HallSettings& hall = m_settings.state().hall;
    HallOptions options;
    options.lanes = hall.lanesPerPage > 0 ? PageLanes{PageLanes::Kind::Fixed, hall.lanesPerPage}
                                          : PageLanes{PageLanes::Kind::AllThatFit, 0};
    options.marginPercent = hall.marginPercent;
    options.phoneCodeShown = hall.phoneCode;
    options.slidesOn = hall.slides;
    options.slidesFolder = hall.slidesFolder;
    options.slideSeconds = hall.slideSeconds;
    options.slideEveryRounds = hall.slideRounds;
    m_display.setHallOptions(options);
    windows().displayOptionsChanged();
}

QString Program::listCaption() const {
    const frmÅskådarbild* display = windows().display();
    return display != nullptr ? display->onScreen().caption : QString();
}

void Program::startWebView(quint16 port) {
    // A port that cannot be had is logged and told in the settings window; the display runs all
    // the same.
    m_webFailure =
        m_webView.start(m_webBind, port)
            ? QString()
            : QStringLiteral("Webbvyn kunde inte starta på port %1. Är porten upptagen?").arg(port);
    showWebAddresses();
}

void Program::showWebAddresses() {
    // On the status line without the scheme: that is what a spectator types. Every address when
    // the machine has several.
    QStringList authorities;
    for (const QUrl& address : m_webView.addresses()) {
        authorities.append(address.authority());
    }
    m_statusLine.setWebAddress(authorities.join(QStringLiteral(" eller ")));
}
