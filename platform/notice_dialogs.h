// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/dialogs.h"

#include <QString>

#include <functional>

// The boxes that the network brings about (a refused block, a header the display cannot read)
// rather than the operator: nobody may be at the keyboard to close them. While one is open, no
// other opens on top of it, whatever its text; each one held back is told to heldBack with the
// number held back so far while this box is open.
class NoticeDialogs final : public Dialogs {
public:
    explicit NoticeDialogs(Dialogs& boxes)
        : m_boxes(boxes) {}

    void messageBox(const QString& text, const QString& title, MsgIcon icon) override;
    void beep() override { m_boxes.beep(); }

    // Told of each notice held back while a box is open, with how many have been held back so far.
    void setHeldBack(std::function<void(const QString& text, int heldBackSoFar)> heldBack);
    [[nodiscard]] bool boxOpen() const { return m_open; }

private:
    Dialogs& m_boxes;
    bool m_open = false;
    int m_heldBack = 0;
    std::function<void(const QString&, int)> m_heldBackHook;
};
