// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/window_system.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class FullScreen;
class PlacementMemory;
class HelpWindow;
class StatusBand;
class WaitingView;
class Program;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScreen;
class SpectatorWindow;
class Timer;
class frmSplash;

// The frame window "Kvalnet Klient": it holds the settings and display windows in its inner area,
// carries the menus, and answers the program's window operations for the real windows.
class MainWindow final : public QMainWindow, public WindowSystem {
    Q_OBJECT

public:
    explicit MainWindow(Program& program);
    ~MainWindow() override;

    [[nodiscard]] MDIfrmHuvudmeny& logic() { return m_logic; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdiArea; }
    // The settings window's frame inside the inner area, or nullptr when it is not loaded.
    [[nodiscard]] QMdiSubWindow* settingsWindow() const;
    [[nodiscard]] frmSplash* splash() const;
    [[nodiscard]] HelpWindow* helpWindow() const;

    // What the command line asks of the start: the main window shown full screen, the server's
    // name typed into the first settings window and "&Anslut" pressed once it is up.
    void setStartOptions(const CommandLineOptions& options);
    [[nodiscard]] FullScreen& fullScreen() const { return *m_fullScreen; }
    // What stands in the inner area while no display window is loaded and no list has come yet.
    [[nodiscard]] WaitingView& backdrop() const { return *m_backdrop; }

    void loadSplash() override;
    void showSplash() override;
    void loadMainWindow() override;
    void focusSplash() override;
    void closeSplash() override;

    // The caption as the program sets it; a maximised child's name may follow it on screen.
    void setMainCaption(const QString& caption) override;
    [[nodiscard]] QString mainCaption() const override { return m_caption; }
    void setMainIcon(const QString& path) override;
    void maximiseMain() override;
    void resizeMainTwips(int widthTwips, int heightTwips) override;
    void showMain() override;
    [[nodiscard]] QSize screenSizeTwips() const override;

    [[nodiscard]] frmÅskådarbild* display() override;
    void showDisplay() override;
    void maximiseDisplay() override;
    void hideDisplay() override;
    void displayOptionsChanged() override;

    void openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) override;
    [[nodiscard]] bool isSettingsOpen() const override;
    void enableSettingsMenu() override;

    void showAbout() override;
    void showHelp(const QString& path) override;

signals:
    // The main window is up on the screen, after the splash.
    void mainShown();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // In full screen, with no menu bar: the operator's commands on a right click.
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void drawGridsWithBaseStyle(QWidget& window);
    void buildMenus();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                        void (MDIfrmHuvudmeny::*command)());
    [[nodiscard]] QScreen* currentScreen() const;
    void loadSettings();
    void buildFullScreenCommands();
    void setFullScreen(bool on);
    void showBackdrop();
    void settingsClosed();

    Program& m_program;
    MDIfrmHuvudmeny m_logic;
    QString m_caption;
    QMdiArea* m_mdiArea;
    QAction* mnuInställningar = nullptr;
    QAction* mnuFullScreen = nullptr;
    QAction* mnuAvsluta = nullptr;
    // Reachable in full screen only, where the menu bar is gone.
    QAction* m_leaveFullScreen = nullptr;
    std::unique_ptr<FullScreen> m_fullScreen;
    PlacementMemory* m_placement = nullptr;
    // The program itself is placing the window (its design's size): no operator's change.
    bool m_placing = false;
    static constexpr int AgeTickMs = 1000;
    std::unique_ptr<Timer> m_ageTick;
    WaitingView* m_backdrop = nullptr;
    StatusBand* m_backdropBand = nullptr;
    CommandLineOptions m_startOptions;
    bool m_shownOnce = false;
    bool m_firstSettings = true;
    bool m_tearingDown = false;
    // The operator has confirmed the settings once: the menu's command is there from then on.
    bool m_settingsConfirmed = false;
    // A refresh has put a list on screen in this run.
    bool m_listShown = false;
    QPointer<frmSplash> m_splash;
    QPointer<SpectatorWindow> m_display;
    QPointer<QMdiSubWindow> m_settings;
    QPointer<HelpWindow> m_help;
};
