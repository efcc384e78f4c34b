// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLabel>
#include <QRect>

// The status line on the display: one line of plain text in a standard label, below the grid
// where the window leaves room for it, else as a band over the list's foot. A line that warns
// (the connection is lost, or a notice stands in) is white on red, so that it is seen from the
// back of the hall.
class StatusBand final : public QLabel {
public:
    explicit StatusBand(QWidget* parent = nullptr);

    void setStatus(const QString& text, bool warning);
    [[nodiscard]] bool warning() const { return m_warning; }

    // The band's height beside a list drawn at scale (1 is the layout of the 800 x 600 screen):
    // it grows with the list, so that it reads across the hall as the list does.
    [[nodiscard]] static int heightAt(double scale);
    // The room the band takes below a list at that scale, its gap above it included.
    [[nodiscard]] static int roomBelowAt(double scale);
    // The scale of a window area with no list in it, by its height against the layout's.
    [[nodiscard]] static double scaleForArea(int areaHeight);
    // Where a band of that height goes in area, the grid standing at grid: right below the grid
    // when the room below it takes the band, else along the foot of the area; as wide as the
    // area either way.
    [[nodiscard]] static QRect place(const QRect& area, const QRect& grid, int height);

    // The scale of the list beside it; 1 until told.
    void setListScale(double scale);
    // Places the band in its parent's area beside a grid at grid.
    void placeBeside(const QRect& grid);
    // Places the band in area beside a grid at grid.
    void placeBeside(const QRect& grid, const QRect& area);

private:
    void fitText();

    bool m_warning = false;
    double m_scale = 1.0;
};
