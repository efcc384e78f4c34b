// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// What the display window's logic asks of the widget that shows it.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    virtual void setCaption(const QString& caption) = 0;
    [[nodiscard]] virtual QString caption() const = 0;
    // A missing or unreadable icon file leaves the window as it is.
    virtual void setIcon(const QString& path) = 0;
    // A refresh has written the list: its columns, rows or texts may be new.
    virtual void listRefreshed() {}
};
