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

    // The band's height for a window area of this height: large enough to read across a hall,
    // never smaller than a line of the design's 800 x 600 screen.
    [[nodiscard]] static int heightFor(int areaHeight);
    // The room the band takes below a list in an area of this height, its gap above it included.
    [[nodiscard]] static int roomBelowFor(int areaHeight);
    // Where the band goes in area, the grid standing at grid: right below the grid when the room
    // below it takes the band, else along the foot of the area; as wide as the area either way.
    [[nodiscard]] static QRect place(const QRect& area, const QRect& grid);

    // Places the band in its parent's area beside a grid at grid.
    void placeBeside(const QRect& grid);

private:
    void fitText();

    bool m_warning = false;
};
