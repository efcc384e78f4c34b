// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QWidget>

class QLabel;
struct WaitingScreen;

// What stands in for the list while there is none yet: the program's name and the server it
// waits for, large and centred on the list's white, so the hall never looks at an empty grey
// screen. Standard labels, plain text, readable by screen readers.
class WaitingView final : public QWidget {
public:
    explicit WaitingView(QWidget* parent = nullptr);

    void setScreen(const WaitingScreen& screen);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString detail() const;

protected:
    // The texts grow with the room they have, from a small window to a hall's screen.
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_detail;
};
