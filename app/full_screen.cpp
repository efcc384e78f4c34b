// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/full_screen.h"

#include "display/spectator_window.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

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
    , m_saver(QStringLiteral("Kvalvy"), x11Display()) {
    m_screenRemoved = QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &frame,
                                       [this](QScreen* screen) { screenGone(screen); });
}

FullScreen::~FullScreen() {
    QObject::disconnect(m_screenRemoved);
    QObject::disconnect(m_screenGeometry);
    QObject::disconnect(m_windowScreen);
}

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
    follow(m_frame.screen());
    m_frame.setWindowState((m_frame.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    m_frame.show();
    // Moved to another screen (by the window manager, or by the system when its screen went).
    if (QWindow* window = m_frame.windowHandle()) {
        QObject::disconnect(m_windowScreen);
        m_windowScreen = QObject::connect(window, &QWindow::screenChanged, &m_frame, [this](QScreen* screen) {
            if (m_on && screen != m_screen) {
                follow(screen);
            }
        });
    }
    m_pointer.setActive(true);
    m_saver.hold(QStringLiteral("Åskådarbilden visas i helskärm"));
}

void FullScreen::leave() {
    if (!m_on) {
        return;
    }
    m_on = false;
    QObject::disconnect(m_screenGeometry);
    QObject::disconnect(m_windowScreen);
    m_pointer.setActive(false);
    m_saver.release();
    m_frame.setWindowState(m_before);
    // Back where it stood, if that is still on a screen; else in the middle of the one it is on.
    QRect back = m_beforeGeometry;
    const QScreen* onScreen = QGuiApplication::screenAt(back.center());
    if (onScreen == nullptr && m_screen != nullptr) {
        back.moveCenter(m_screen->availableGeometry().center());
    }
    m_screen = nullptr;
    m_frame.setGeometry(back);
    m_frame.menuBar()->show();
    m_area.setFrameShape(m_areaFrame);
    if (m_display != nullptr) {
        m_display->setFullScreen(false);
    }
}

void FullScreen::follow(QScreen* screen) {
    QObject::disconnect(m_screenGeometry);
    m_screen = screen;
    if (screen == nullptr) {
        return;
    }
    m_screenGeometry = QObject::connect(screen, &QScreen::geometryChanged, &m_frame,
                                        [this](const QRect& geometry) { cover(geometry); });
    cover(screen->geometry());
}

// The list lays itself out anew for the room it gets, at once.
void FullScreen::cover(const QRect& geometry) {
    if (m_on) {
        m_frame.setGeometry(geometry);
    }
}

// The screen full screen was on is gone: on to the primary screen, or, when that was the one,
// any screen left.
void FullScreen::screenGone(QScreen* screen) {
    if (!m_on || screen != m_screen) {
        return;
    }
    QScreen* next = QGuiApplication::primaryScreen();
    if (next == screen) {
        next = nullptr;
        for (QScreen* candidate : QGuiApplication::screens()) {
            if (candidate != screen) {
                next = candidate;
                break;
            }
        }
    }
    if (next == nullptr) {
        return;
    }
    if (QWindow* window = m_frame.windowHandle()) {
        window->setScreen(next);
    }
    follow(next);
    // Moving to another screen may cost a window its state: full screen again.
    m_frame.setWindowState(m_frame.windowState() | Qt::WindowFullScreen);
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
