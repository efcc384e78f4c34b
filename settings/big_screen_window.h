// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "settings/settings_state.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Storskärm": the hall's options for its big screen, opened from the settings window. Standard
// widgets in layouts; what it holds is stored with the other settings when they are confirmed.
class BigScreenWindow final : public QDialog {
public:
    // address is the spectators' page while the web view is on (empty otherwise), caption the
    // list's caption on screen, for the printed code.
    BigScreenWindow(const HallSettings& hall, QString address, QString caption, QWidget* parent = nullptr);

    [[nodiscard]] HallSettings hall() const;
    // The texts of the lanes-a-page choices: "Alla som får plats", then "5" to "25".
    static inline const QString AllThatFit = QStringLiteral("Alla som får plats");
    // Saves the printable code at path; false with nothing written when it cannot.
    bool saveCode(const QString& path);

private:
    void chooseFolder();
    void saveCodeAsked();

    QString m_address;
    QString m_caption;
    QComboBox* cboLanesPerPage;
    QSpinBox* spnMargin;
    QCheckBox* chkQRKod;
    QPushButton* cmdSparaQR;
    QGroupBox* frmSponsorPictures;
    QLineEdit* txtSponsorFolder;
    QSpinBox* spnSponsorSeconds;
    QSpinBox* spnSponsorRounds;
};
