// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/pointer_hider.h"
#include "platform/screen_saver_inhibit.h"

#include <QFrame>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <Qt>

class Clock;
class QMainWindow;
class QMdiArea;
class QScreen;
class SpectatorWindow;

// Full screen for the audience: the frame window covers the screen with nothing but the list, no
// menu bar, no caption, no frame and no scroll bar, and the pointer goes when the mouse rests.
// The screen saver and the display's power saving are held off meanwhile. Full screen follows its
// screen: a new resolution is covered at once, and a screen unplugged hands the list on to the
// primary one. Leaving puts the frame and the saver back as they were.
class FullScreen {
public:
    FullScreen(QMainWindow& frame, QMdiArea& area, Clock& clock);
    ~FullScreen();
    FullScreen(const FullScreen&) = delete;
    FullScreen& operator=(const FullScreen&) = delete;

    void enter();
    void leave();
    void toggle();
    [[nodiscard]] bool isOn() const { return m_on; }

    // The display window, when it is loaded: it is shown as full screen wants it, now and
    // whenever it is shown again.
    void setDisplay(SpectatorWindow* display);

    [[nodiscard]] ScreenSaverInhibit& screenSaver() { return m_saver; }
    // The screen full screen covers, while on.
    [[nodiscard]] QScreen* screen() const { return m_screen; }

private:
    void follow(QScreen* screen);
    void cover(const QRect& geometry);
    void screenGone(QScreen* screen);

    QMainWindow& m_frame;
    QMdiArea& m_area;
    PointerHider m_pointer;
    ScreenSaverInhibit m_saver;
    QPointer<SpectatorWindow> m_display;
    bool m_on = false;
    // The frame's state and the inner area's frame before full screen.
    Qt::WindowStates m_before;
    QRect m_beforeGeometry;
    QFrame::Shape m_areaFrame = QFrame::NoFrame;
    QPointer<QScreen> m_screen;
    QMetaObject::Connection m_screenGeometry;
    QMetaObject::Connection m_windowScreen;
    QMetaObject::Connection m_screenRemoved;
};
