// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/main_window.h"
#include "app/program.h"
#include "app/service_watch.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/program_end.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_tcp_peer.h"

#include <memory>

// The whole program as it runs: the real clock and socket, the program's state and modules, and
// the main window. A test may hand in its own message boxes, end and clock, and drive the rest as
// an operator would.
class Application {
public:
    struct StandIns {
        Dialogs* dialogs = nullptr;
        ProgramEnd* end = nullptr;
        // A clock of the test's own, for a long run in less time.
        Clock* clock = nullptr;
    };

    Application();
    explicit Application(StandIns standIns);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Start-up; from then on everything happens in the event loop.
    void start();

    [[nodiscard]] Program& program() { return m_program; }
    [[nodiscard]] MainWindow& mainWindow() { return *m_mainWindow; }

private:
    RealClock m_clock;
    RealEventPump m_pump;
    QtDialogs m_dialogs;
    ImmediateExit m_end;
    Platform m_platform;
    QtTcpPeer m_tcpPeer;
    Program m_program;
    std::unique_ptr<MainWindow> m_mainWindow;
    ServiceWatch m_serviceWatch;
};
