// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/connect_outcome.h"

#include <QString>

#include <functional>

class Timer;

// What the settings need of the rest of the program: the folders, the link's connect and its
// state, and the windows that confirming changes. The program answers it.
class SettingsHost {
public:
    using ConnectOutcome = model::ConnectOutcome;

    virtual ~SettingsHost() = default;

    [[nodiscard]] virtual QString strAppTitel() const = 0;
    [[nodiscard]] virtual QString strDataMapp() const = 0;
    [[nodiscard]] virtual QString strIkonMapp() const = 0;

    // blnAnsluten and blnTimeoutTCP of the link.
    [[nodiscard]] virtual bool connected() const = 0;
    [[nodiscard]] virtual bool timedOut() const = 0;
    // The connect of the window's confirmation, guarded by the window's own time-out timer.
    [[nodiscard]] virtual ConnectOutcome connect(const QString& serverName, Timer& tmrTimeoutTCP,
                                                 const std::function<void()>& showWaiting) = 0;
    // The window's time-out timer ticked.
    virtual void connectTimedOut() = 0;
    // The settings are stored: a failed attempt no longer counts.
    virtual void attemptSettled() = 0;

    // The page interval changed: the page timer takes it.
    virtual void pageIntervalChanged(int ms) = 0;
    virtual void enableSettingsMenu() = 0;
    // After a connect that did not fail: the display builds its columns anew and is shown.
    virtual void rebuildAndShowDisplay() = 0;
    // Where spectators' browsers find the list; empty while the web view is off.
    [[nodiscard]] virtual QString webAddress() const { return {}; }
    // Why the web view that was asked for does not serve (its port taken, say); empty otherwise.
    [[nodiscard]] virtual QString webFailure() const { return {}; }
    // The web view's settings were read or stored: the web view follows them.
    virtual void webViewSettingsChanged() {}
    // The hall's big-screen settings were read or stored: the display follows them.
    virtual void hallSettingsChanged() {}
    // The caption of the list on screen, for the printed QR code; empty before the first list.
    [[nodiscard]] virtual QString listCaption() const { return {}; }
    // The operator cancelled while connected: a display window that the settings hid is shown
    // again as it was; one the operator had closed stays closed.
    virtual void showDisplayAgain() = 0;
};
