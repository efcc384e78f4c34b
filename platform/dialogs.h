// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

enum class MsgIcon { None, Critical };

// Message boxes (text, title, an icon or none, one OK button) and the system beep. The program
// shows them through this one class, so that a test can see what was shown and answer it.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns when the operator has pressed OK.
    virtual void messageBox(const QString& text, const QString& title, MsgIcon icon) = 0;
    virtual void beep() = 0;
};
