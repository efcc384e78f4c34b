// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/block_take.h"

#include <QString>
#include <QtGlobal>

// What the display needs of the rest of the program: the received block, the two list settings
// and the application's title and icon folder. The program answers it.
class DisplayEnvironment {
public:
    virtual ~DisplayEnvironment() = default;

    // The refresh at nowMs takes the received block, once: wait for more of a block still
    // arriving, no block to show (the list on screen stays), or the block's lines (arrRader).
    [[nodiscard]] virtual BlockTake takeBlock(qint64 nowMs) = 0;

    // The list's font size, 12 or 10.
    [[nodiscard]] virtual qint16 intTeckenStorlek() const = 0;
    // The page interval in milliseconds.
    [[nodiscard]] virtual qint32 lngBytIntervall() const = 0;

    // The application's title, for the title of the display's error boxes.
    [[nodiscard]] virtual QString applicationTitle() const = 0;
    [[nodiscard]] virtual QString strIkonMapp() const = 0;
};
