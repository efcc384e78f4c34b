// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/list_on_screen.h"

#include <QObject>

namespace model {

// The list on screen, kept by the display for the whole run, and the news of it: each list a
// refresh puts on screen and each page the page timer brings into view. Any number may follow.
class ShownList final : public QObject {
    Q_OBJECT

public:
    explicit ShownList(QObject* parent = nullptr);

    [[nodiscard]] const ListOnScreen& list() const { return m_list; }
    // The page on screen and the pages of the list; a list that fits one page has one.
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int pages() const { return m_pages; }

    // For the display, which makes the list as it fills the grid.
    [[nodiscard]] ListOnScreen& edit() { return m_list; }
    void tellListShown(bool rebuilt, int page, int pages);
    void tellPageShown(int page, int pages);

signals:
    // A refresh has put the list on screen: rebuilt, or updated in place.
    void listShown(bool rebuilt);
    // The page timer brought another page of it into view.
    void pageShown();

private:
    ListOnScreen m_list;
    int m_page = 1;
    int m_pages = 1;
};

} // namespace model
