// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/placement_memory.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <utility>

PlacementMemory::PlacementMemory(QWidget& window, Clock& clock, std::function<QString()> iniPath,
                                 std::function<bool()> programPlaces)
    : QObject(&window)
    , m_window(window)
    , m_iniPath(std::move(iniPath))
    , m_programPlaces(std::move(programPlaces))
    , m_save(clock, SaveAfterMs) {
    m_save.onTick = [this] {
        m_save.setEnabled(false);
        save();
    };
    window.installEventFilter(this);
}

void PlacementMemory::maximisedByDesign() {
    m_known = WindowPlacement{QRect(), true};
}

bool PlacementMemory::restore() {
    m_known = current();
    const std::optional<WindowPlacement> stored = windowPlacement::read(m_iniPath());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    if (!stored || !windowPlacement::fitsOnScreens(stored->normal, screens)) {
        return false;
    }
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    m_window.setGeometry(stored->normal);
    if (stored->maximised) {
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    }
    m_known = *stored;
    return true;
}

bool PlacementMemory::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        if (watched == &m_window && m_window.isVisible() && !m_window.isFullScreen() && !m_programPlaces()) {
            // Counted again from the latest change, so that a drag is written once, at its end.
            m_save.setEnabled(false);
            m_save.setEnabled(true);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

WindowPlacement PlacementMemory::current() const {
    return WindowPlacement{m_window.normalGeometry(), m_window.isMaximized()};
}

void PlacementMemory::save() {
    if (!m_window.isVisible() || m_window.isFullScreen() || m_programPlaces()) {
        return;
    }
    const WindowPlacement now = current();
    // A window maximised as before is no change, wherever its normal place was.
    if (now == m_known || (now.maximised && m_known.maximised)) {
        return;
    }
    if (windowPlacement::write(m_iniPath(), now)) {
        m_known = now;
    }
}
