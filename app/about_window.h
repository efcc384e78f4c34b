// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/system_information.h"

#include <QDialog>
#include <QString>

#include <functional>

class Program;
class QFrame;
class QLabel;
class QPushButton;

// The about window: title, version, a short description and a picture, and a button that starts
// the computer's system information tool. Loaded at each opening and shown modal.
class frmOm final : public QDialog {
    Q_OBJECT

public:
    static const QString Description;
    static const QString Unavailable;

    // mainWindow is the window the about window is placed against; it also owns it.
    frmOm(Program& program, QWidget* mainWindow);

    // Places the window and sets its caption, texts and pictures.
    void Load();
    void StartSysInfo();

    [[nodiscard]] static QString caption(const QString& title);

    // Where the system information tool is looked for, and how it is started. A test answers
    // with an empty registry or a starter of its own.
    std::function<sysinfo::Registry()> registry = [] {
        return sysinfo::systemInformationRegistry();
    };
    sysinfo::ProgramStarter start = sysinfo::startDetached;

private:
    Program& m_program;
    QWidget* m_mainWindow;
    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QFrame* Line1_1;
    QFrame* Line1_0;
    QLabel* lblDisclaimer;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
};
