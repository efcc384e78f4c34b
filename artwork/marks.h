// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// Elements that several pictures share.

// A shooting target: white face with rings, black bull with white rings and a red hit near the
// centre. Small targets leave the rings out, since they would only blur.
void drawTarget(QPainter& painter, QPointF centre, qreal radius);

// A projection screen: framed, light surface lit from above. Returns the surface inside the frame.
QRectF drawScreen(QPainter& painter, const QRectF& outer, qreal frameWidth);

// The tripod of a projection screen, from the screen's lower edge down to the floor.
void drawTripod(QPainter& painter, QPointF top, qreal floorY, qreal spread, qreal width);
