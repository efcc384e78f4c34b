// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "splash_pictures.h"

#include "marks.h"
#include "palette.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace splash {

namespace {

QImage onSplashBack(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(palette::SplashBack);
    return image;
}

QFont boldFont(qreal pixels, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(pixels));
    font.setBold(true);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

QImage logo() {
    QImage image = onSplashBack(261, 71);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    drawTarget(painter, QPointF(31, 31), 25);

    // The name, as large as fits beside the target, standing on the target's lower third.
    const QString name = QStringLiteral("Kvalvy");
    const qreal left = 66;
    const qreal room = 261 - left - 6;
    qreal pixels = 52;
    while (QFontMetricsF(boldFont(pixels)).horizontalAdvance(name) > room)
        pixels -= 1;
    const QFont font = boldFont(pixels);
    const qreal baseline = 48;
    QPainterPath text;
    text.addText(QPointF(left, baseline), font, name);

    // A red line under the name, the colour of the top results; the descender crosses it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::Red);
    painter.drawRoundedRect(QRectF(left + 2, baseline + 5, text.boundingRect().right() - left - 2, 3.5), 1.5,
                            1.5);
    painter.setBrush(palette::Navy);
    painter.drawPath(text);
    return image;
}

QImage os() {
    QImage image = onSplashBack(200, 28);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString line = QStringLiteral("för Linux");
    const QFont font = boldFont(17, true);
    const qreal width = QFontMetricsF(font).horizontalAdvance(line);
    QPainterPath text;
    text.addText(QPointF((200 - width) / 2, 26), font, line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::Navy);
    painter.drawPath(text);
    return image;
}

namespace {

void drawBeam(QPainter& painter, QPointF lensTop, QPointF lensBottom, const QRectF& surface) {
    QPainterPath beam;
    beam.moveTo(lensTop);
    beam.lineTo(surface.topLeft());
    beam.lineTo(surface.bottomLeft());
    beam.lineTo(lensBottom);
    beam.closeSubpath();
    QLinearGradient light(lensTop, QPointF(surface.left(), lensTop.y()));
    light.setColorAt(0, QColor(255, 248, 200, 230));
    light.setColorAt(1, QColor(255, 248, 200, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawPath(beam);
}

void drawProjectorBody(QPainter& painter) {
    // Feet, body, lens barrel and glass, facing right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::SteelEdge);
    painter.drawRoundedRect(QRectF(16, 86, 9, 6), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(54, 86, 9, 6), 1.5, 1.5);

    QLinearGradient metal(QPointF(0, 56), QPointF(0, 90));
    metal.setColorAt(0, QColor(0x5c, 0x68, 0x78));
    metal.setColorAt(1, QColor(0x2b, 0x33, 0x40));
    painter.setPen(QPen(QColor(0x1c, 0x22, 0x2b), 1.5));
    painter.setBrush(metal);
    painter.drawRoundedRect(QRectF(8, 56, 64, 32), 6, 6);

    painter.setPen(QPen(QColor(0x8d, 0x98, 0xa6), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int slit = 0; slit < 4; ++slit)
        painter.drawLine(QPointF(17 + slit * 5, 66), QPointF(17 + slit * 5, 80));
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::Red);
    painter.drawEllipse(QPointF(48, 62), 2, 2);

    painter.setPen(QPen(QColor(0x1c, 0x22, 0x2b), 1.5));
    painter.setBrush(QColor(0x3a, 0x44, 0x52));
    painter.drawRoundedRect(QRectF(70, 62, 12, 22), 2, 2);
    QLinearGradient glass(QPointF(0, 62), QPointF(0, 84));
    glass.setColorAt(0, QColor(0xd8, 0xe8, 0xff));
    glass.setColorAt(1, QColor(0x6d, 0x92, 0xc8));
    painter.setBrush(glass);
    painter.drawEllipse(QRectF(78, 62, 8, 22));
}

} // namespace

QImage projector() {
    QImage image = onSplashBack(249, 115);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF outer(134, 4, 108, 72);
    drawBeam(painter, QPointF(84, 66), QPointF(84, 80), outer.adjusted(3, 3, 0, -3));
    drawTripod(painter, QPointF(188, 74), 101, 17, 3.2);
    const QRectF surface = drawScreen(painter, outer, 3.5);
    drawTarget(painter, surface.center(), 27);
    drawProjectorBody(painter);
    return image;
}

} // namespace splash
