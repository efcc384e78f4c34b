// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/link_status.h"

#include <QString>

// What the link needs of the rest of the program: the display that shows the blocks, and the
// main window whose caption counts down a reconnection. The program answers it.
class LinkHost {
public:
    virtual ~LinkHost() = default;

    // The display window is loaded and can take a block.
    [[nodiscard]] virtual bool displayUp() const = 0;
    // A block has arrived: the display's refresh is to read it.
    virtual void blockReady() = 0;
    // A block has been refused: whether the refusal box is to say so this time.
    [[nodiscard]] virtual bool tellRefusal() = 0;

    virtual void setMainCaption(const QString& caption) = 0;
    // After a reconnection: the display window shown maximised, loaded first when it is not.
    virtual void showDisplayMaximised() = 0;
};

// How the link stands, for those who follow it.
using LinkStatus = model::LinkStatus;
