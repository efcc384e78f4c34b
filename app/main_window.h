#pragma once

#include "app/main_menu.h"
#include "app/window_system.h"

#include <QMainWindow>
#include <QPointer>

class HelpWindow;
class Program;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QScreen;
class SpectatorWindow;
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

    void openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) override;
    [[nodiscard]] bool isSettingsOpen() const override;
    void enableSettingsMenu() override;

    void showAbout() override;
    void showHelp(const QString& path) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addCommand(QMenu* menu, const QString& name, const QString& caption,
                        void (MDIfrmHuvudmeny::*command)());
    [[nodiscard]] QScreen* currentScreen() const;
    void loadSettings();

    Program& m_program;
    MDIfrmHuvudmeny m_logic;
    QString m_caption;
    QMdiArea* m_mdiArea;
    QAction* mnuInställningar = nullptr;
    QPointer<frmSplash> m_splash;
    QPointer<SpectatorWindow> m_display;
    QPointer<QMdiSubWindow> m_settings;
    QPointer<HelpWindow> m_help;
};
