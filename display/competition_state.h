// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The competition on screen, as the display's refresh reads it from each block's header and
// fills it in. Written by the display alone; it lives as long as the program, across loads of
// the display window.
struct CompetitionState {
    // The fields of the header line, then of each data line in turn.
    QStringList arrFält;
    // Header field 0 of the last header read.
    QString strTävling;
    // Rebuild the grid columns at the next refresh.
    bool blnNyttRutnät = false;
    bool blnSport = false;
    bool blnNat = false;
    bool blnMix = false;
    // Which marking rule applies, and its threshold per five shots.
    bool blnTiondelar = false;
    double dblTiondelsGräns = 0.0;
    // The data line being filled, which is also its grid row.
    qint16 intRad = 0;
    // The row that the page turning last brought into view; 1 is the top.
    qint16 intScrollRad = 0;
    // The display window is loaded.
    bool blnÅskådarbildUppe = false;
};
