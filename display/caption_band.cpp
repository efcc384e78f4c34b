// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/caption_band.h"

#include <QFontMetrics>
#include <QPalette>

#include <algorithm>

namespace {

// A row of the layout, a little higher than a lane's, so that the caption reads as the list's
// heading.
constexpr int DesignHeight = 28;
// The text's share of the band's height: as large as a list's bold text at its scale.
constexpr double TextShare = 0.62;
constexpr int Indent = 6;
// The list's face, as its cells have it.
const QString ListFace = QStringLiteral("MS Sans Serif");

} // namespace

CaptionBand::CaptionBand(QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("captionBand"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setIndent(Indent);
    setAutoFillBackground(true);
    // The list's own white and black.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
    setPalette(colours);
    QFont bold(ListFace);
    bold.setBold(true);
    setFont(bold);
}

void CaptionBand::setCaption(const QString& caption) {
    m_caption = caption;
    // Every refresh sets the caption, mostly as it was: a screen reader is told of a new one only.
    if (accessibleName() != caption) {
        setAccessibleName(caption);
    }
    fitText();
}

int CaptionBand::heightAt(double scale) {
    return std::max(DesignHeight, static_cast<int>(DesignHeight * scale));
}

void CaptionBand::placeAt(const QRect& area, double scale) {
    setGeometry(area.left(), area.top(), area.width(), heightAt(scale));
    fitText();
}

void CaptionBand::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitText();
}

void CaptionBand::fitText() {
    QFont sized = font();
    sized.setPixelSize(std::max(1, static_cast<int>(height() * TextShare)));
    const int room = std::max(0, width() - 2 * Indent);
    if (font() == sized && m_fitted.font == sized && m_fitted.room == room && m_fitted.caption == m_caption &&
        m_fitted.shown == text()) {
        return;
    }
    setFont(sized);
    // One line: what the width does not hold ends in an ellipsis.
    const QString shown = QFontMetrics(sized).elidedText(m_caption, Qt::ElideRight, room);
    if (shown != text()) {
        setText(shown);
    }
    m_fitted = {m_caption, sized, room, shown};
}
