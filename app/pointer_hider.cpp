// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/pointer_hider.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>

PointerHider::PointerHider(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_idle(clock, IdleMs) {
    m_idle.onTick = [this] {
        m_idle.setEnabled(false);
        hidePointer();
    };
}

PointerHider::~PointerHider() {
    setActive(false);
}

void PointerHider::setActive(bool active) {
    if (active == m_active) {
        return;
    }
    m_active = active;
    if (active) {
        // Every window's events, the pointer's movements over any of them included.
        qApp->installEventFilter(this);
        m_idle.setEnabled(true);
    } else {
        qApp->removeEventFilter(this);
        m_idle.setEnabled(false);
        showPointer();
    }
}

bool PointerHider::eventFilter(QObject* watched, QEvent* event) {
    // A move reaches the window under the pointer even where no widget follows the pointer.
    if (event->type() == QEvent::MouseMove) {
        showPointer();
        m_idle.setEnabled(false);
        m_idle.setEnabled(true);
    }
    return QObject::eventFilter(watched, event);
}

void PointerHider::hidePointer() {
    if (!m_hidden) {
        m_hidden = true;
        QApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

void PointerHider::showPointer() {
    if (m_hidden) {
        m_hidden = false;
        QApplication::restoreOverrideCursor();
    }
}
