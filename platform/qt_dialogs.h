// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/dialogs.h"

// Message boxes as QMessageBox, modal, with the text as plain text: a text from the server is
// never read as markup.
class QtDialogs final : public Dialogs {
public:
    void messageBox(const QString& text, const QString& title, MsgIcon icon) override;
    void beep() override;
};
