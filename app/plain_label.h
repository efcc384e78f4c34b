// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

// A label of the design: named, placed in pixels, and showing its text as plain text.
[[nodiscard]] inline QLabel* plainLabel(QWidget* parent, const QString& name, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    return label;
}
