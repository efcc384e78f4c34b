// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLocale>
#include <QStringList>
#include <QTableWidget>

// The baseline the grid is measured against: the same block shown in a plain QTableWidget,
// filled item by item as a straightforward program would fill it (a new item per cell when the
// list is new, the items' texts set again when it is the same list), with the same columns,
// fonts, alignment and red top results.
class TableBaseline {
public:
    TableBaseline();

    // One refresh: the header read, the columns laid out when the type changed, every lane filled.
    void refresh(const QStringList& lines);

    [[nodiscard]] QTableWidget& table() { return m_table; }

private:
    void layOut(const QString& type);
    void fillLine(int row, const QString& line, bool newItems);
    void setCell(int row, int column, const QString& text, bool newItems, bool bold, double fullScore);

    QTableWidget m_table;
    QLocale m_locale;
    QFont m_normal;
    QFont m_bold;
    QString m_type;
    bool m_decimals = false;
};
