// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the display needs of the rest of the program: the received block, the two list settings
// and the application's title and icon folder. The program answers it.
class DisplayEnvironment {
public:
    virtual ~DisplayEnvironment() = default;

    // Whether a refresh at nowMs should wait for more of a block that is still arriving.
    [[nodiscard]] virtual bool blockStillArriving(qint64 nowMs) const = 0;
    // Reads the lines of the received block (arrRader), once it has had time to arrive; false
    // when there is no block to show (it was refused), and the list on screen stays.
    virtual bool readBlock() = 0;
    // The lines of the block last read.
    [[nodiscard]] virtual const QStringList& arrRader() const = 0;

    // The list's font size, 12 or 10.
    [[nodiscard]] virtual qint16 intTeckenStorlek() const = 0;
    // The page interval in milliseconds.
    [[nodiscard]] virtual qint32 lngBytIntervall() const = 0;

    // The application's title, for the title of the display's error boxes.
    [[nodiscard]] virtual QString applicationTitle() const = 0;
    [[nodiscard]] virtual QString strIkonMapp() const = 0;
};
