// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/full_screen.h"

#include "display/spectator_window.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>

namespace {

// The X server to fall back on for the screen saver: only where the windows are on one.
QByteArray x11Display() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") ? qgetenv("DISPLAY") : QByteArray();
}

} // namespace

FullScreen::FullScreen(QMainWindow& frame, QMdiArea& area, Clock& clock)
    : m_frame(frame)
    , m_area(area)
    , m_pointer(clock, &frame)
    , m_saver(QStringLiteral("Kvalvy"), x11Display()) {}

void FullScreen::enter() {
    if (m_on) {
        return;
    }
    m_on = true;
    m_before = m_frame.windowState() & ~Qt::WindowFullScreen;
    m_areaFrame = m_area.frameShape();
    m_frame.menuBar()->hide();
    m_area.setFrameShape(QFrame::NoFrame);
    if (m_display != nullptr) {
        m_display->setFullScreen(true);
    }
    m_beforeGeometry = m_frame.geometry();
    // Without a window manager nothing makes a window full screen: it then covers the screen
    // by itself.
    if (const QScreen* screen = m_frame.screen()) {
        m_frame.setGeometry(screen->geometry());
    }
    m_frame.setWindowState((m_frame.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    m_frame.show();
    m_pointer.setActive(true);
    m_saver.hold(QStringLiteral("Åskådarbilden visas i helskärm"));
}

void FullScreen::leave() {
    if (!m_on) {
        return;
    }
    m_on = false;
    m_pointer.setActive(false);
    m_saver.release();
    m_frame.setWindowState(m_before);
    m_frame.setGeometry(m_beforeGeometry);
    m_frame.menuBar()->show();
    m_area.setFrameShape(m_areaFrame);
    if (m_display != nullptr) {
        m_display->setFullScreen(false);
    }
}

void FullScreen::toggle() {
    if (m_on) {
        leave();
    } else {
        enter();
    }
}

void FullScreen::setDisplay(SpectatorWindow* display) {
    m_display = display;
    if (m_display != nullptr) {
        m_display->setFullScreen(m_on);
    }
}
