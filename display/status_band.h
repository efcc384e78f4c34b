// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QFont>
#include <QHash>
#include <QLabel>
#include <QRect>

// The status line on the display: one line of plain text in a standard label, below the grid
// where the window leaves room for it, else as a band over the list's foot. A line that warns
// (the connection is lost, or a notice stands in) is white on red, so that it is seen from the
// back of the hall. The band is as wide as its area, but a new text draws again only the part of
// it that texts of about that length take (its contents, the rest being background alone), and
// its size is fixed, so that a new text or font asks nothing of the window's layout.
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
    // Places the band in area beside a grid at grid. The band keeps its place in the stack of
    // its parent's widgets: whoever places it over others raises it.
    void placeBeside(const QRect& grid, const QRect& area);

private:
    void setColours(bool warning);
    // Sets text in the largest font that the band holds it in.
    void fitText(const QString& text);
    // The largest pixel size of font that the band holds text in, and the text's advance in it.
    struct Fit {
        int pixels;
        int advance;
    };
    [[nodiscard]] Fit fitOf(const QString& text, QFont font, double share);

    bool m_warning = false;
    bool m_coloured = false;
    double m_scale = 1.0;
    // What the line shown was fitted to: the same text in the same font and size of band is not
    // measured again (every refresh and page turn sets the status and places the band).
    struct Fitted {
        QString text;
        QFont font;
        QSize size;
        double share = 0.0;
    };
    Fitted m_fitted;
    // The fits of the last texts in one face and size of band: the pages of a list take turns
    // with the same few lines.
    static constexpr int MostKeptFits = 16;
    struct Fits {
        QFont face;
        QSize size;
        double share = 0.0;
        QHash<QString, Fit> byText;
    };
    Fits m_fits;
};
