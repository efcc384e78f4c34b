// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// The splash window: the version and three pictures, shown during start-up. A character key,
// whichever control has the focus, or a click on its frame closes it.
class frmSplash final : public QWidget {
    Q_OBJECT

public:
    // The one line below the pictures.
    static const QString Label1Text;

    explicit frmSplash(const QString& programFolder, QWidget* parent = nullptr);

    // Sets the version text and the pictures from the program folder.
    void Load();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeVersion();

    QString m_programFolder;
    QFrame* Frame1;
    QLabel* imgRubrik;
    QLabel* lblVersion;
    QLabel* imgOS;
    QLabel* imgProjektor;
    QLabel* Label1;
};
