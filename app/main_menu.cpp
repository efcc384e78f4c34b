// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/main_menu.h"

#include "app/globalt.h"
#include "app/program.h"
#include "app/window_system.h"
#include "link/reconnect.h"
#include "platform/dialogs.h"
#include "platform/path_lookup.h"
#include "platform/program_end.h"

#include <QFileInfo>
#include <QSize>

MDIfrmHuvudmeny::MDIfrmHuvudmeny(Program& program)
    : m_program(program) {
    m_program.tmrSplash().onTick = [this] {
        tmrSplash_Timer();
    };
}

MDIfrmHuvudmeny::~MDIfrmHuvudmeny() {
    m_program.tmrSplash().setEnabled(false);
    m_program.tmrSplash().onTick = nullptr;
}

void MDIfrmHuvudmeny::Load() {
    WindowSystem& windows = m_program.windows();
    // The splash timer counts from the moment the window is loaded.
    m_program.tmrSplash().setEnabled(true);
    windows.setMainIcon(m_program.appState().strIkonMapp + QStringLiteral("/Kvalvy.ico"));
    const QSize screen = windows.screenSizeTwips();
    if (Globalt::KollaUpplösning(800, 600, screen.width(), screen.height())) {
        windows.maximiseMain();
    } else {
        windows.resizeMainTwips(NormalWidth, NormalHeight);
    }
    if (!m_loaded) {
        windows.focusSplash();
    }
    m_loaded = true;
}

void MDIfrmHuvudmeny::tmrSplash_Timer() {
    WindowSystem& windows = m_program.windows();
    windows.showMain();
    windows.closeSplash();
    m_program.tmrSplash().setEnabled(false);
}

void MDIfrmHuvudmeny::Activate() {
    if (!m_activated) {
        placeSettings();
    }
    m_activated = true;
}

void MDIfrmHuvudmeny::mnuInställningar_Click() {
    WindowSystem& windows = m_program.windows();
    // The display stays loaded behind the settings, its list and page timer as they are.
    if (m_program.display().state().blnÅskådarbildUppe) {
        windows.hideDisplay();
    }
    m_program.link().stopAttempts();
    windows.setMainCaption(modAutoanslutningTCP::normalCaption());
    placeSettings();
}

void MDIfrmHuvudmeny::mnuAvsluta_Click() {
    m_program.platform().end.endNow();
}

void MDIfrmHuvudmeny::mnuInnehall_Click() {
    // Read afresh from the program's own folder, as the help-file setting was made from it.
    const QString written = helpFilePath(m_program.identity().programFolder);
    const QString path = resolvePathIgnoringCase(written);
    if (!QFileInfo(path).isFile()) {
        m_program.platform().dialogs.messageBox(missingHelpText(written), helpTitle(), MsgIcon::Critical);
        return;
    }
    m_program.windows().showHelp(path);
}

void MDIfrmHuvudmeny::mnuOm_Click() {
    m_program.windows().showAbout();
}

QString MDIfrmHuvudmeny::helpFilePath(const QString& programFolder) {
    return programFolder + QStringLiteral("/Hjälp/Kvalvy.html");
}

QString MDIfrmHuvudmeny::missingHelpText(const QString& path) {
    return QStringLiteral("Hjälpfilen finns inte: ") + path;
}

QString MDIfrmHuvudmeny::helpTitle() {
    return QStringLiteral("Hjälp");
}

void MDIfrmHuvudmeny::placeSettings() {
    m_program.windows().openSettings(SettingsLeft, SettingsTop, SettingsWidth, SettingsHeight);
}
