// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QHash>
#include <QLocale>
#include <QString>

// Numbers as the grid shows them: the regional form without group separators, fifteen
// significant digits, which show every result as written and hide binary noise (0.1 + 0.2). A list
// shows the same few results again and again: each is written out once and its text shared.
class NumberTexts {
public:
    NumberTexts();

    [[nodiscard]] QString text(double value) const;

private:
    QLocale m_locale;
    mutable QHash<quint64, QString> m_kept;
};
