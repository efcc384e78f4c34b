// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "icons.h"

#include "marks.h"
#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace icons {

namespace {

QImage blank(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A painter on image whose coordinates run from 0 to 48.
void beginOnGrid(QPainter& painter, QImage& image) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(image.width() / 48.0, image.height() / 48.0);
}

bool isSmall(int size) {
    return size < 24;
}

} // namespace

QImage kvalvy(int size) {
    QImage image = blank(size);
    QPainter painter;
    beginOnGrid(painter, image);
    if (isSmall(size)) {
        // One unit is a third of a pixel here: the frame is one pixel, on whole pixels.
        const QRectF surface = drawScreen(painter, QRectF(0, 0, 48, 33), 3);
        drawTarget(painter, surface.center(), 13);
        drawTripod(painter, QPointF(24, 33), 47, 12, 4.5);
    } else {
        const QRectF surface = drawScreen(painter, QRectF(2, 2, 44, 31), 3);
        drawTarget(painter, surface.center(), 11.5);
        drawTripod(painter, QPointF(24, 33), 46, 10.5, 2.8);
    }
    return image;
}

QImage skarm(int size) {
    const bool small = isSmall(size);
    QImage image = blank(size);
    QPainter painter;
    beginOnGrid(painter, image);

    // Stand and bezel. At 16 pixels every edge lies on a whole pixel (3 units).
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::SteelDark);
    painter.drawRect(small ? QRectF(18, 36, 12, 6) : QRectF(20.5, 35, 7, 6));
    painter.setBrush(palette::Navy);
    painter.drawRoundedRect(small ? QRectF(9, 42, 30, 6) : QRectF(11, 40, 26, 5), 1.5, 1.5);
    painter.drawRoundedRect(small ? QRectF(0, 3, 48, 33) : QRectF(1, 4, 46, 33), 3, 3);

    // The list: a header band and rows of lane, name and result.
    const QRectF screen = small ? QRectF(3, 6, 42, 27) : QRectF(4, 7, 40, 27);
    painter.setBrush(palette::ScreenTop);
    painter.drawRect(screen);
    painter.setBrush(palette::Blue);
    painter.drawRect(QRectF(screen.left(), screen.top(), screen.width(), small ? 6 : 5));
    const int rows = small ? 2 : 4;
    const qreal rowHeight = small ? 3 : 2.2;
    const qreal firstRow = screen.top() + (small ? 9 : 8);
    const qreal rowStep = small ? 9 : 5;
    for (int row = 0; row < rows; ++row) {
        const qreal y = firstRow + row * rowStep;
        painter.setBrush(palette::ListGrey);
        if (!small)
            painter.drawRect(QRectF(screen.left() + 2, y, 4, rowHeight));
        painter.drawRect(small ? QRectF(screen.left() + 3, y, 21, rowHeight)
                               : QRectF(screen.left() + 8, y, 17, rowHeight));
        painter.setBrush(row == 1 ? palette::Red : palette::TargetBlack);
        painter.drawRect(small ? QRectF(screen.right() - 15, y, 12, rowHeight)
                               : QRectF(screen.right() - 12, y, 9, rowHeight));
    }
    return image;
}

QImage installningar(int size) {
    const bool small = isSmall(size);
    QImage image = blank(size);
    QPainter painter;
    beginOnGrid(painter, image);

    const QPointF centre(24, 24);
    const int teeth = 8;
    const qreal tipRadius = 22.5;
    const qreal rootRadius = small ? 16.5 : 17;
    const qreal holeRadius = small ? 7 : 7.5;

    QPainterPath gear;
    gear.addEllipse(centre, rootRadius, rootRadius);
    for (int tooth = 0; tooth < teeth; ++tooth) {
        // A tooth narrows from its root to its tip.
        QPainterPath shape;
        const qreal rootHalf = small ? 4.8 : 4.2;
        const qreal tipHalf = small ? 3.9 : 3.0;
        shape.moveTo(-rootHalf, -rootRadius + 1);
        shape.lineTo(-tipHalf, -tipRadius);
        shape.lineTo(tipHalf, -tipRadius);
        shape.lineTo(rootHalf, -rootRadius + 1);
        shape.closeSubpath();
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(360.0 / teeth * tooth + 360.0 / teeth / 2);
        gear = gear.united(turn.map(shape));
    }
    QPainterPath hole;
    hole.addEllipse(centre, holeRadius, holeRadius);
    gear = gear.subtracted(hole);

    QLinearGradient metal(QPointF(0, 0), QPointF(48, 48));
    metal.setColorAt(0, palette::Steel);
    metal.setColorAt(1, palette::SteelDark);
    painter.setPen(QPen(palette::SteelEdge, small ? 2.4 : 1.6, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(metal);
    painter.drawPath(gear);
    if (!small) {
        // The hub: a ring that catches the light.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 110), 1.4));
        painter.drawEllipse(centre, holeRadius + 4, holeRadius + 4);
    }
    return image;
}

QImage om(int size) {
    const bool small = isSmall(size);
    QImage image = blank(size);
    QPainter painter;
    beginOnGrid(painter, image);

    QRadialGradient shine(QPointF(18, 14), 34);
    shine.setColorAt(0, QColor(0x5d, 0x98, 0xe6));
    shine.setColorAt(1, QColor(0x1b, 0x52, 0xa6));
    painter.setPen(QPen(palette::NavyDark, small ? 2.2 : 1.5));
    painter.setBrush(shine);
    painter.drawEllipse(QPointF(24, 24), 22.5, 22.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(24, 13), small ? 4.4 : 3.8, small ? 4.4 : 3.8);
    const qreal stemHalf = small ? 4.2 : 3.6;
    painter.drawRoundedRect(QRectF(24 - stemHalf, 20, stemHalf * 2, 18), 1.5, 1.5);
    if (!small) {
        painter.drawRect(QRectF(24 - stemHalf - 3, 20, 3.5, 3));
        painter.drawRect(QRectF(24 - stemHalf - 2.5, 35, stemHalf * 2 + 5, 3));
    }
    return image;
}

QImage kvalvyOm(int size) {
    QImage image = blank(size);
    QPainter painter;
    beginOnGrid(painter, image);
    painter.setPen(QPen(palette::Navy, isSmall(size) ? 3.6 : 2.4));
    painter.setBrush(palette::TargetWhite);
    painter.drawEllipse(QPointF(24, 24), 22.5, 22.5);
    drawTarget(painter, QPointF(24, 24), isSmall(size) ? 20 : 21);
    return image;
}

} // namespace icons
