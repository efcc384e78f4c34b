// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/dialogs.h"

#include <functional>

// Message boxes that can be kept off the screen: while quiet, a box is handed to instead (the
// log, a line on the screen) and returns at once, so that no box stands over a screen that no
// one is watching from the keyboard. Otherwise it is shown as ever.
class QuietDialogs final : public Dialogs {
public:
    explicit QuietDialogs(Dialogs& shown)
        : m_shown(shown) {}

    void setQuiet(bool quiet) { m_quiet = quiet; }
    [[nodiscard]] bool isQuiet() const { return m_quiet; }

    void messageBox(const QString& text, const QString& title, MsgIcon icon) override {
        if (m_quiet && instead) {
            instead(text, title);
            return;
        }
        m_shown.messageBox(text, title, icon);
    }
    void beep() override { m_shown.beep(); }

    std::function<void(const QString& text, const QString& title)> instead;

private:
    Dialogs& m_shown;
    bool m_quiet = false;
};
