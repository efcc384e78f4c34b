// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QSize>
#include <QString>

class frmÅskådarbild;

// What the program's logic asks of its windows. The program's frame window answers for the real
// windows; a test answers with stand-ins and sees what was asked. Sizes and places are in twips.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Start-up.
    virtual void loadSplash() = 0;
    virtual void showSplash() = 0;
    virtual void loadMainWindow() = 0;

    // The splash window; both do nothing once it has closed.
    virtual void focusSplash() = 0;
    virtual void closeSplash() = 0;

    // The main window.
    virtual void setMainCaption(const QString& caption) = 0;
    [[nodiscard]] virtual QString mainCaption() const = 0;
    // A missing or unreadable icon file leaves the window's icon as it is.
    virtual void setMainIcon(const QString& path) = 0;
    virtual void maximiseMain() = 0;
    virtual void resizeMainTwips(int widthTwips, int heightTwips) = 0;
    // Makes the main window visible; its activation follows.
    virtual void showMain() = 0;
    // The whole screen, in twips.
    [[nodiscard]] virtual QSize screenSizeTwips() const = 0;

    // The display window, or nullptr when it is not loaded.
    [[nodiscard]] virtual frmÅskådarbild* display() = 0;
    // Shows the display in its current window state, loading it first when it is not loaded.
    virtual void showDisplay() = 0;
    virtual void maximiseDisplay() = 0;
    virtual void hideDisplay() = 0;
    // The hall's options for the big screen changed: the display window fits itself to them.
    virtual void displayOptionsChanged() {}

    // The settings window: loaded when it is not, placed inside the main window and shown, not
    // modal. One that is open already is only placed again.
    virtual void openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) = 0;
    [[nodiscard]] virtual bool isSettingsOpen() const = 0;

    // The menu item that opens the settings.
    virtual void enableSettingsMenu() = 0;

    // The about window, modal: returns when the operator has closed it.
    virtual void showAbout() = 0;
    // The help window with the help file at path, which exists.
    virtual void showHelp(const QString& path) = 0;
};
