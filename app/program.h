#pragma once

#include "app/shared_state.h"
#include "link/connection.h"
#include "link/reconnect.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "settings/mod_ini.h"

#include <QString>

class TcpPeer;
class WindowSystem;

// The program: its shared state, the socket and the main window's timers, and the modules that
// work on them. The windows come and go around it; everything they share lives here.
class Program {
public:
    // Where the program comes from: its title and the folder that holds its help and pictures
    // (the folder of its executable, unless installed: see platform/data_folder.h).
    struct Identity {
        QString title;
        QString programFolder;
    };

    Program(Platform& platform, TcpPeer& tcpPeer, Identity identity);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void setWindows(WindowSystem& windows) { m_windows = &windows; }
    [[nodiscard]] WindowSystem& windows() const { return *m_windows; }

    SharedState state;
    Platform& platform;
    TcpPeer& tcpPeer;
    const Identity identity;

    // The main window's timers.
    Timer tmrSplash;
    Timer tmrOmns;
    Timer tmrTimeoutTCP;
    Timer tmrFlyttaScrollbar;

    Connection connection;
    modAutoanslutningTCP autoanslutning;
    modIni ini;

private:
    WindowSystem* m_windows = nullptr;
};
