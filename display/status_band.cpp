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
    setFixedSize(size());
    setStatus(QString(), false);
}

void StatusBand::setStatus(const QString& text, bool warning) {
    if (!m_coloured || warning != m_warning) {
        setColours(warning);
    }
    fitText(text);
    setVisible(!text.isEmpty());
}

void StatusBand::setColours(bool warning) {
    m_coloured = true;
    m_warning = warning;
    QPalette colours = palette();
    const QPalette standard;
    colours.setColor(QPalette::Window, warning ? WarningBackground : standard.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, warning ? QColor(Qt::white) : standard.color(QPalette::Text));
    setPalette(colours);
    QFont bold = font();
    bold.setBold(warning);
    setFont(bold);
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
    const QRect placed = place(area, grid, heightAt(m_scale));
    if (placed.size() != size()) {
        setFixedSize(placed.size());
    }
    move(placed.topLeft());
    fitText(text());
}

void StatusBand::fitText(const QString& text) {
    const double share = m_scale > 1.0 ? ScaledTextShare : TextShare;
    if (text == m_fitted.text && font() == m_fitted.font && size() == m_fitted.size &&
        share == m_fitted.share) {
        return;
    }
    QFont sized = font();
    const Fit fit = fitOf(text, sized, share);
    sized.setPixelSize(fit.pixels);
    const int advance = fit.advance;
    // The text's part of the band, with room for glyphs that reach beyond their advance, in steps
    // of the band's height, so that a text of about the same length keeps it: a new text draws
    // that part again, a new part the whole band.
    const int step = std::max(1, height());
    const int room = std::min(width(), (advance + 2 * indent() + 2 * step - 1) / step * step);
    // The font and the part first: the text then draws again what either takes.
    setFont(sized);
    if (contentsMargins() != QMargins(0, 0, width() - room, 0)) {
        setContentsMargins(0, 0, width() - room, 0);
    }
    if (text != this->text()) {
        setText(text);
    }
    m_fitted = {text, font(), size(), share};
}

StatusBand::Fit StatusBand::fitOf(const QString& text, QFont font, double share) {
    QFont face = font;
    face.setPixelSize(SmallestTextPixels);
    if (face != m_fits.face || size() != m_fits.size || share != m_fits.share ||
        m_fits.byText.size() >= MostKeptFits) {
        m_fits = {face, size(), share, {}};
    }
    if (const auto kept = m_fits.byText.constFind(text); kept != m_fits.byText.cend()) {
        return *kept;
    }
    // As large as the band's height allows, smaller where a long line would not fit its width.
    Fit fit{static_cast<int>(height() * share), 0};
    for (; fit.pixels > SmallestTextPixels; --fit.pixels) {
        font.setPixelSize(fit.pixels);
        fit.advance = QFontMetrics(font).horizontalAdvance(text);
        if (fit.advance + 2 * indent() <= width()) {
            break;
        }
    }
    if (fit.pixels <= SmallestTextPixels) {
        fit.pixels = SmallestTextPixels;
        font.setPixelSize(fit.pixels);
        fit.advance = QFontMetrics(font).horizontalAdvance(text);
    }
    m_fits.byText.insert(text, fit);
    return fit;
}
