// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>
#include <QStringList>

// A block's lines, split at every CR LF: a block that ends with CR LF has a last, empty element;
// one without CR LF is a single element.
[[nodiscard]] inline QStringList splitBlock(const QString& block) {
    return block.split(QStringLiteral("\r\n"));
}
