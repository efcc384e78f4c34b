// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/application.h"

#include "app/globalt.h"
#include "platform/data_folder.h"

#include <QApplication>

Application::Application()
    : Application(StandIns{}) {}

Application::Application(StandIns standIns)
    : m_platform{standIns.clock != nullptr ? *standIns.clock : m_clock, m_pump,
                 standIns.dialogs != nullptr ? *standIns.dialogs : m_dialogs,
                 standIns.end != nullptr ? *standIns.end : m_end}
    , m_program(m_platform, m_tcpPeer,
                {QApplication::applicationName(), dataFolder(QApplication::applicationDirPath())})
    , m_mainWindow(std::make_unique<MainWindow>(m_program))
    , m_serviceWatch(m_platform.clock, ServiceNotifier::fromEnvironment()) {
    m_program.setWindows(*m_mainWindow);
    QObject::connect(m_mainWindow.get(), &MainWindow::mainShown, m_mainWindow.get(),
                     [this] { m_serviceWatch.windowUp(); });
}

void Application::start() {
    Globalt::Main(m_program);
}
