// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "model/shown_list.h"

namespace model {

ShownList::ShownList(QObject* parent)
    : QObject(parent) {}

void ShownList::tellListShown(bool rebuilt, int page, int pages) {
    m_page = page;
    m_pages = pages;
    emit listShown(rebuilt);
}

void ShownList::tellPageShown(int page, int pages) {
    m_page = page;
    m_pages = pages;
    emit pageShown();
}

} // namespace model
