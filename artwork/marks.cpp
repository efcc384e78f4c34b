// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "marks.h"

#include "palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPen>

void drawTarget(QPainter& painter, QPointF centre, qreal radius) {
    // Sizes are judged in pixels, whatever the painter's scale.
    const qreal scale = painter.worldTransform().m11();
    const bool detailed = radius * scale >= 8;
    painter.save();
    // A small target is a bull and a hit on a white face; its edge would only blur.
    painter.setPen(detailed ? QPen(palette::TargetLine, radius * 0.06) : QPen(Qt::NoPen));
    painter.setBrush(palette::TargetWhite);
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    if (detailed) {
        painter.setPen(QPen(palette::TargetLine, radius * 0.035));
        painter.drawEllipse(centre, radius * 0.78, radius * 0.78);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette::TargetBlack);
    const qreal bull = radius * (detailed ? 0.58 : 0.72);
    painter.drawEllipse(centre, bull, bull);
    if (detailed) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette::TargetWhite, radius * 0.04));
        painter.drawEllipse(centre, radius * 0.38, radius * 0.38);
        painter.drawEllipse(centre, radius * 0.19, radius * 0.19);
    }
    const qreal hit = radius * (detailed ? 0.13 : 0.3);
    const QPointF hitCentre = detailed ? centre + QPointF(radius * 0.07, -radius * 0.09) : centre;
    painter.setPen(detailed ? QPen(palette::TargetWhite, radius * 0.03) : QPen(Qt::NoPen));
    painter.setBrush(palette::Red);
    painter.drawEllipse(hitCentre, hit, hit);
    painter.restore();
}

QRectF drawScreen(QPainter& painter, const QRectF& outer, qreal frameWidth) {
    painter.save();
    QLinearGradient light(outer.topLeft(), outer.bottomLeft());
    light.setColorAt(0, palette::ScreenTop);
    light.setColorAt(1, palette::ScreenBottom);
    const qreal half = frameWidth / 2;
    const QRectF frame = outer.adjusted(half, half, -half, -half);
    painter.setPen(QPen(palette::Navy, frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(light);
    painter.drawRoundedRect(frame, frameWidth * 0.9, frameWidth * 0.9);
    painter.restore();
    return outer.adjusted(frameWidth, frameWidth, -frameWidth, -frameWidth);
}

void drawTripod(QPainter& painter, QPointF top, qreal floorY, qreal spread, qreal width) {
    painter.save();
    painter.setPen(QPen(palette::Navy, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal knee = top.y() + (floorY - top.y()) * 0.45;
    painter.drawLine(top, QPointF(top.x(), floorY));
    painter.drawLine(QPointF(top.x(), knee), QPointF(top.x() - spread, floorY));
    painter.drawLine(QPointF(top.x(), knee), QPointF(top.x() + spread, floorY));
    painter.restore();
}
