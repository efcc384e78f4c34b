// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/window_placement.h"
#include "platform/timer.h"

#include <QObject>

#include <functional>

class Clock;
class QWidget;

// Keeps the main window where the operator leaves it: a second after the operator has moved,
// resized, maximised or restored it, its placement goes into the INI file, and the next start
// opens it there. What the program does to the window itself (its design's size, full screen) is
// not the operator's choice and is not kept.
class PlacementMemory final : public QObject {
public:
    static constexpr int SaveAfterMs = 1000;

    PlacementMemory(QWidget& window, Clock& clock, std::function<QString()> iniPath,
                    std::function<bool()> programPlaces);

    // After the design has placed the window: the stored placement instead, where there is one
    // that still fits the screens. True when it was used.
    bool restore();
    // The design maximised the window (the 800 x 600 screen): its stored placement is not used.
    void maximisedByDesign();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] WindowPlacement current() const;
    void save();

    QWidget& m_window;
    std::function<QString()> m_iniPath;
    std::function<bool()> m_programPlaces;
    Timer m_save;
    // The placement last set by the program or stored: only a change from it is written.
    WindowPlacement m_known;
};
