// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/notice_dialogs.h"

#include <utility>

void NoticeDialogs::messageBox(const QString& text, const QString& title, MsgIcon icon) {
    if (m_open) {
        ++m_heldBack;
        if (m_heldBackHook) {
            m_heldBackHook(text, m_heldBack);
        }
        return;
    }
    m_open = true;
    m_heldBack = 0;
    m_boxes.messageBox(text, title, icon);
    m_open = false;
}

void NoticeDialogs::setHeldBack(std::function<void(const QString&, int)> heldBack) {
    m_heldBackHook = std::move(heldBack);
}
