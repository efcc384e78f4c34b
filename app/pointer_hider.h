// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/timer.h"

#include <QObject>

class Clock;

// Hides the mouse pointer after a while without movement, as a screen for an audience wants;
// any movement brings it back. Only while active: the program makes it active in full screen.
class PointerHider final : public QObject {
public:
    static constexpr int IdleMs = 3000;

    explicit PointerHider(Clock& clock, QObject* parent = nullptr);
    ~PointerHider() override;

    void setActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool pointerHidden() const { return m_hidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hidePointer();
    void showPointer();

    Timer m_idle;
    bool m_active = false;
    bool m_hidden = false;
};
