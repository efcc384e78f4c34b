// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/timer.h"
#include "settings/settings_state.h"

#include <QWidget>

class Settings;
class QFrame;
class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct SettingsValues;

// The settings window's signal. moc reads a class name only up to its first letter outside ASCII,
// so the window's signal lives in this class of an ASCII name.
class SettingsWindowSignals : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

signals:
    // Either button has unloaded the window: its owner closes and destroys it, later rather than
    // at once (close with WA_DeleteOnClose, or deleteLater), since the button's click is still on
    // the stack.
    void unloaded();
};

// The settings window "Inställningar": the server's name, the page interval and the list's font
// size. Making it loads it (its Load event runs); its two modes, not connected ("&Anslut",
// "A&vsluta") and connected ("&OK", "&Avbryt", the server box locked), are fixed at that moment.
// This is the window's client area; its owner puts it into a child window of the main window.
class frmInställningar final : public SettingsWindowSignals {
public:
    // The window's own connect time-out, as long as the main window's.
    static constexpr int ConnectTimeoutMs = 5000;

    explicit frmInställningar(Settings& settings, QWidget* parent = nullptr);
    ~frmInställningar() override;

    // For a start with no one at the keyboard: the server's name typed into its box (a box that
    // is locked takes nothing), and "&Anslut" pressed as by the operator.
    void typeServerName(const QString& name);
    // How many pixels the window has grown below its design: the web view's address, or 0.
    [[nodiscard]] int grownBy() const { return m_grownBy; }
    void pressConnect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The buttons' access keys come before the frame's menus while the window has the focus:
    // "&Anslut" and "&Avbryt" share their letter with "&Arkiv".
    bool event(QEvent* event) override;
    // A close while a connect runs waits for the connect: the window unloads at its end anyway.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class DigitInput;

    Settings& m_settings;
    // A confirmation's connect is waiting: the window stays until it is over.
    bool m_clickRunning = false;
    DigitInput* m_digitInput = nullptr;
    int m_grownBy = 0;

    // The controls of the design.
    QGroupBox* frmFontSize = nullptr;
    QRadioButton* optSize10 = nullptr;
    QRadioButton* optSize12 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* lblTidsintervall = nullptr;
    QLineEdit* txtSkjutlagSekunder = nullptr;
    QLabel* lblSekunder = nullptr;
    QFrame* Line2 = nullptr;
    QLabel* lblRemoteDatornamn = nullptr;
    QLineEdit* txtRemoteDatornamn = nullptr;
    QLabel* lblStatusTCP = nullptr;
    // Connect at start; serve the list to browsers.
    QCheckBox* chkAutoConnect = nullptr;
    QCheckBox* chkWebView = nullptr;
    // The hall's big-screen options, in a window of their own, stored on confirming.
    QPushButton* cmdStorskarm = nullptr;
    HallSettings m_hall;
    QPushButton* cmdAnslut = nullptr;
    QPushButton* cmdAvsluta = nullptr;
    // Below the buttons while the web view is on: where spectators find the list, and its QR code.
    QFrame* Line3 = nullptr;
    QLabel* lblWebView = nullptr;
    QLabel* lblWebAddress = nullptr;
    QLabel* picWebQrCode = nullptr;
    // The window's own connect time-out.
    Timer tmrTimeoutTCP;

    void createControls();
    void createFontSizeControls();
    void createIntervalControls();
    void createServerControls();
    void createSwitches();
    void cmdStorskarm_Click();
    void showWebAddress(const QString& address, const QString& failure);
    // Each gives the lowest control it placed.
    QWidget* showWebFailure(const QString& failure);
    QWidget* showWebCode(const QString& address);
    void fitFonts();
    void Form_Load();
    void placeFirstFocus();

    // True where the key goes no further.
    [[nodiscard]] QPushButton* buttonForAccessKey(const QKeyEvent& key) const;
    bool txtRemoteDatornamn_KeyPress(const QKeyEvent& key);
    bool txtSkjutlagSekunder_KeyPress(const QKeyEvent& key);
    void txtSkjutlagSekunder_LostFocus();
    void cmdAnslut_Click();
    void cmdAvsluta_Click();

    void setIntervalText(const QString& text);
    void focusAlongEnterChain(QWidget* target);
    void showWaiting();
    [[nodiscard]] SettingsValues values() const;
    void Unload();
};
