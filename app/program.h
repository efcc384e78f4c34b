// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/app_state.h"
#include "app/kept_list.h"
#include "display/display_environment.h"
#include "display/squad_display.h"
#include "display/status_line.h"
#include "link/link_host.h"
#include "link/server_link.h"
#include "platform/notice_dialogs.h"
#include "platform/platform.h"
#include "platform/quiet_dialogs.h"
#include "platform/timer.h"
#include "settings/settings.h"
#include "settings/settings_host.h"
#include "web/web_view.h"

#include <QHostAddress>
#include <QString>

#include <optional>

class TcpPeer;
class WindowSystem;

// The program: the modules, the state of the start-up, the main window's splash timer and the
// wiring between them. Each module owns its state and declares what it needs of the others;
// the program answers those needs. The windows come and go around it.
class Program final : private LinkHost, private DisplayEnvironment, private SettingsHost {
public:
    // Where the program comes from: its title and the folder that holds its help and pictures
    // (the folder of its executable, unless installed: see platform/data_folder.h).
    struct Identity {
        QString title;
        QString programFolder;
    };

    Program(Platform& platform, TcpPeer& tcpPeer, Identity identity);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void setWindows(WindowSystem& windows) { m_windows = &windows; }
    [[nodiscard]] WindowSystem& windows() const { return *m_windows; }

    [[nodiscard]] const AppState& appState() const { return m_appState; }
    [[nodiscard]] AppState& appState() { return m_appState; }
    // The services as the program's modules use them: the boxes go quiet in full screen.
    [[nodiscard]] Platform& platform() { return m_operatorPlatform; }
    [[nodiscard]] const Platform& platform() const { return m_operatorPlatform; }
    [[nodiscard]] TcpPeer& tcpPeer() const { return m_tcpPeer; }
    [[nodiscard]] const Identity& identity() const { return m_identity; }
    // The main window's splash timer.
    [[nodiscard]] Timer& tmrSplash() { return m_tmrSplash; }

    [[nodiscard]] ServerLink& link() { return m_link; }
    [[nodiscard]] const ServerLink& link() const { return m_link; }
    [[nodiscard]] SpectatorDisplay& display() { return m_display; }
    [[nodiscard]] const SpectatorDisplay& display() const { return m_display; }
    [[nodiscard]] Settings& settings() { return m_settings; }
    [[nodiscard]] const Settings& settings() const { return m_settings; }
    // The spectators' web view: always kept up to date, listening only when turned on.
    [[nodiscard]] web::WebView& webView() { return m_webView; }
    // The command line's web options: a port turns the view on for this run whatever the
    // settings say; the address it listens on holds for the settings' "Webbvy" too.
    void useWebOptions(std::optional<quint16> port, const QHostAddress& bind);
    // In full screen no box stands over the list: those that come of what the server sends (a
    // refused block, a header that cannot be read) and every other one (a connect without a
    // server, a failure of the settings) go to the log and, for a while, to the status line.
    void setBoxesQuiet(bool quiet);
    // The boxes of the link and the display, one at a time: none opens over another.
    [[nodiscard]] NoticeDialogs& notices() { return m_notices; }

    // Whether to serve the list to browsers, as the settings last read or stored it.
    [[nodiscard]] bool webViewOn() const { return m_settings.state().webView; }
    // The status line on the display, following the link and the list on screen.
    [[nodiscard]] StatusLine& statusLine() { return m_statusLine; }

    // The last list on screen, kept on disk while keeping is on (in full screen), for a start
    // after a restart to show at once.
    void setKeepingLists(bool on) { m_keepingLists = on; }
    void setKeptList(KeptList kept) { m_keptList = std::move(kept); }
    [[nodiscard]] const KeptList& keptList() const { return m_keptList; }
    // The list on screen is written in a thread of its own: waits until it is.
    void finishKeeping() { m_keptWriter.finish(); }
    // Shows the list kept from before, marked as old in the status line until the server sends;
    // false when none is kept.
    bool showKeptList();
    // The time of day that a kept list is stamped with and aged by.
    std::function<QDateTime()> wallClock = [] {
        return QDateTime::currentDateTime();
    };

private:
    // What the link needs.
    [[nodiscard]] bool displayUp() const override;
    void blockReady() override;
    void setMainCaption(const QString& caption) override;
    void showDisplayMaximised() override;
    [[nodiscard]] bool tellRefusal() override;

    // What the display needs.
    [[nodiscard]] BlockTake takeBlock(qint64 nowMs) override;
    [[nodiscard]] qint16 intTeckenStorlek() const override;
    [[nodiscard]] qint32 lngBytIntervall() const override;
    [[nodiscard]] QString applicationTitle() const override;
    [[nodiscard]] QString strIkonMapp() const override;

    // What the settings need.
    [[nodiscard]] QString strAppTitel() const override;
    [[nodiscard]] QString strDataMapp() const override;
    [[nodiscard]] bool connected() const override;
    [[nodiscard]] bool timedOut() const override;
    [[nodiscard]] model::ConnectOutcome connect(const QString& serverName, Timer& tmrTimeoutTCP,
                                                const std::function<void()>& showWaiting) override;
    void connectTimedOut() override;
    void attemptSettled() override;
    void pageIntervalChanged(int ms) override;
    void enableSettingsMenu() override;
    void rebuildAndShowDisplay() override;
    [[nodiscard]] QString webAddress() const override;
    [[nodiscard]] QString webFailure() const override { return m_webFailure; }
    void webViewSettingsChanged() override;
    void hallSettingsChanged() override;
    [[nodiscard]] QString listCaption() const override;
    void startWebView(quint16 port);
    void showWebAddresses();
    void showDisplayAgain() override;
    // A list reached the screen: kept, or, when it is the kept one, marked old. True for the kept one.
    bool keptListReachedScreen(int page, int pages);

    Platform& m_platform;
    TcpPeer& m_tcpPeer;
    const Identity m_identity;
    // Every box of the program, kept off the screen while quiet; the platform that hands them out.
    QuietDialogs m_operatorDialogs;
    Platform m_operatorPlatform;
    // The boxes that come of a block (the link's and the display's): kept off the screen while
    // quiet, never one over another, and the services the link and the display get them through.
    QuietDialogs m_displayDialogs;
    NoticeDialogs m_notices;
    Platform m_displayPlatform;
    bool m_displayOpened = false;
    bool m_refusalTold = false;
    AppState m_appState;
    Timer m_tmrSplash;
    ServerLink m_link;
    SpectatorDisplay m_display;
    Settings m_settings;
    web::WebView m_webView;
    QHostAddress m_webBind = QHostAddress(QHostAddress::Any);
    bool m_webFromCommandLine = false;
    QString m_webFailure;
    StatusLine m_statusLine;
    KeptList m_keptList{KeptList::defaultFolder()};
    KeptListWriter m_keptWriter;
    bool m_keepingLists = false;
    // The lines of the latest block taken, and those of the kept list until a refresh takes them.
    QStringList m_takenLines;
    std::optional<QStringList> m_keptLines;
    std::optional<QDateTime> m_keptShownAt;
    WindowSystem* m_windows = nullptr;
};
