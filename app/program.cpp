#include "app/program.h"

#include "app/app_log.h"
#include "app/web_wiring.h"
#include "app/window_system.h"
#include "display/page_turning.h"
#include "display/spectator_display.h"

Q_LOGGING_CATEGORY(lcApp, "kvalvy.app", QtInfoMsg)

namespace {
constexpr int SplashMs = 2500;
} // namespace

Program::Program(Platform& platform, TcpPeer& tcpPeer, Identity identity)
    : m_platform(platform)
    , m_tcpPeer(tcpPeer)
    , m_identity(std::move(identity))
    , m_tmrSplash(platform.clock, SplashMs)
    , m_link(platform, tcpPeer, *this)
    , m_display(platform, *this)
    , m_settings(platform, *this)
    , m_webView(platform.clock) {
    m_display.tmrFlyttaScrollbar().onTick = [this] {
        if (frmÅskådarbild* display = windows().display()) {
            flyttaScrollbar(m_display.state(), m_settings.state().intTeckenStorlek, display->vbagrVisa());
        }
    };
    m_link.setStatusObserver([this](LinkStatus status, int /*secondsLeft*/) {
        m_webView.setContact(contactAfter(m_webView.snapshot().contact, status));
    });
    m_display.setListObserver([this](bool /*rebuilt*/) {
        if (const frmÅskådarbild* display = windows().display()) {
            m_webView.showList(listForBrowsers(display->onScreen()));
        }
    });
}

Program::~Program() = default;

bool Program::displayUp() const {
    return m_display.state().blnÅskådarbildUppe && windows().display() != nullptr;
}

bool Program::refreshPending() const {
    const frmÅskådarbild* display = windows().display();
    return display != nullptr && display->refreshPending();
}

void Program::blockReady() {
    if (frmÅskådarbild* display = windows().display()) {
        display->blockReady();
    }
}

void Program::setMainCaption(const QString& caption) {
    windows().setMainCaption(caption);
}

void Program::showDisplayMaximised() {
    windows().showDisplay();
    windows().maximiseDisplay();
}

bool Program::blockStillArriving(qint64 nowMs) const {
    return m_link.reception().stillArriving(nowMs);
}

const QStringList& Program::readBlock() {
    return m_link.reception().readBlock();
}

const QStringList& Program::arrRader() const {
    return m_link.reception().arrRader();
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
    m_display.rebuildAtNextRefresh();
    windows().showDisplay();
}

QString Program::webAddress() const {
    return m_webView.address().toString();
}
