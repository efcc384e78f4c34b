// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/status_band.h"

#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

namespace {

// Below the grid of the 800 x 600 screen, in the room its layout leaves.
constexpr int DesignHeight = 22;
// The height of the display window's inner area on that screen.
constexpr int DesignAreaHeight = 578;
// The text's share of the band's height: the layout's line, and beside a larger list nearly the
// list's own size.
constexpr double TextShare = 0.6;
constexpr double ScaledTextShare = 0.7;
constexpr int Gap = 4;
constexpr int SmallestTextPixels = 10;
const QColor WarningBackground{0xb0, 0x00, 0x00};

} // namespace

StatusBand::StatusBand(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("statusLine"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAutoFillBackground(true);
    setIndent(6);
    setStatus(QString(), false);
}

void StatusBand::setStatus(const QString& text, bool warning) {
    m_warning = warning;
    QPalette colours = palette();
    const QPalette standard;
    colours.setColor(QPalette::Window, warning ? WarningBackground : standard.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, warning ? QColor(Qt::white) : standard.color(QPalette::Text));
    setPalette(colours);
    QFont bold = font();
    bold.setBold(warning);
    setFont(bold);
    setText(text);
    setVisible(!text.isEmpty());
    fitText();
}

int StatusBand::heightAt(double scale) {
    return std::max(DesignHeight, static_cast<int>(DesignHeight * scale));
}

int StatusBand::roomBelowAt(double scale) {
    return heightAt(scale) + Gap;
}

double StatusBand::scaleForArea(int areaHeight) {
    return std::max(1.0, double(areaHeight) / DesignAreaHeight);
}

QRect StatusBand::place(const QRect& area, const QRect& grid, int height) {
    if (area.bottom() - grid.bottom() >= height + Gap) {
        return {area.left(), grid.bottom() + 1 + Gap, area.width(), height};
    }
    return {area.left(), area.bottom() + 1 - height, area.width(), height};
}

void StatusBand::setListScale(double scale) {
    m_scale = scale;
}

void StatusBand::placeBeside(const QRect& grid) {
    if (parentWidget() == nullptr) {
        return;
    }
    placeBeside(grid, parentWidget()->rect());
}

void StatusBand::placeBeside(const QRect& grid, const QRect& area) {
    setGeometry(place(area, grid, heightAt(m_scale)));
    fitText();
    raise();
}

void StatusBand::fitText() {
    // As large as the band's height allows, smaller where a long line would not fit its width.
    QFont sized = font();
    int pixels = static_cast<int>(height() * (m_scale > 1.0 ? ScaledTextShare : TextShare));
    for (; pixels > SmallestTextPixels; --pixels) {
        sized.setPixelSize(pixels);
        if (QFontMetrics(sized).horizontalAdvance(text()) + 2 * indent() <= width()) {
            break;
        }
    }
    sized.setPixelSize(std::max(pixels, SmallestTextPixels));
    setFont(sized);
}
