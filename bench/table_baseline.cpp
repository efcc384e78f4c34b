// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "table_baseline.h"

#include <QHeaderView>

#include <array>

namespace {

// Where a line's result fields go: field, column (from 0), full score; -1 ends the list.
struct ResultPlace {
    int field;
    int column;
    double fullScore;
};
constexpr std::array<ResultPlace, 9> SportPlaces{{{6, 4, 100},
                                                  {7, 5, 100},
                                                  {8, 6, 100},
                                                  {9, 7, 100},
                                                  {10, 8, 100},
                                                  {11, 9, 100},
                                                  {14, 10, 400},
                                                  {15, 11, 600},
                                                  {-1, -1, 0}}};
constexpr std::array<ResultPlace, 9> MixSportPlaces{{{6, 4, 100},
                                                     {7, 5, 100},
                                                     {8, 6, 100},
                                                     {9, 7, 100},
                                                     {10, 8, 100},
                                                     {11, 9, 100},
                                                     {14, 12, 400},
                                                     {15, 13, 600},
                                                     {-1, -1, 0}}};
constexpr std::array<ResultPlace, 9> NatPlaces{{{6, 4, 50},
                                                {7, 5, 50},
                                                {8, 6, 50},
                                                {9, 7, 50},
                                                {10, 8, 50},
                                                {11, 9, 50},
                                                {12, 10, 50},
                                                {13, 11, 50},
                                                {14, 12, 400}}};

} // namespace

TableBaseline::TableBaseline()
    : m_locale(QLocale::system())
    , m_normal(QStringLiteral("MS Sans Serif"), 12)
    , m_bold(m_normal) {
    m_bold.setBold(true);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table.setSelectionMode(QAbstractItemView::NoSelection);
    m_table.verticalHeader()->hide();
    m_table.setGeometry(0, 0, 793, 529);
}

void TableBaseline::refresh(const QStringList& lines) {
    const QStringList header = lines.value(0).split(QLatin1Char('|'));
    const QString type = header.value(1);
    const bool newList = header.value(4) != QStringLiteral("0");
    m_decimals = header.value(5) != QStringLiteral("0");
    m_table.setUpdatesEnabled(false);
    if (type != m_type) {
        layOut(type);
    }
    const int lanes = static_cast<int>(lines.size()) - 2;
    const bool newItems = newList || m_table.rowCount() != lanes;
    if (newItems) {
        m_table.setRowCount(0);
        m_table.setRowCount(lanes);
    }
    for (int row = 0; row < lanes; ++row) {
        fillLine(row, lines.at(row + 1), newItems);
    }
    m_table.setUpdatesEnabled(true);
}

void TableBaseline::layOut(const QString& type) {
    m_type = type;
    QStringList titles{QStringLiteral("Bana"), QStringLiteral("Namn"), QStringLiteral("Förening"),
                       QStringLiteral("Klass")};
    const int series = type == QStringLiteral("Sport") ? 6 : 8;
    for (int k = 1; k <= series; ++k) {
        titles << QString::number(k);
    }
    titles << QStringLiteral("40");
    if (type != QStringLiteral("Nat")) {
        titles << QStringLiteral("60");
    }
    m_table.clear();
    m_table.setColumnCount(static_cast<int>(titles.size()));
    m_table.setHorizontalHeaderLabels(titles);
}

void TableBaseline::fillLine(int row, const QString& line, bool newItems) {
    const QStringList fields = line.split(QLatin1Char('|'));
    for (int column = 0; column < 4; ++column) {
        setCell(row, column, fields.value(column), newItems, false, 0.0);
    }
    const QString lineType = fields.value(4);
    const auto& places = lineType == QStringLiteral("Nat") ? NatPlaces
                         : m_type == QStringLiteral("Mix") ? MixSportPlaces
                                                           : SportPlaces;
    for (const ResultPlace& place : places) {
        if (place.field < 0) {
            break;
        }
        QString text = fields.value(place.field);
        if (text == QStringLiteral("0")) {
            text.clear();
        }
        setCell(row, place.column, text, newItems, place.fullScore > 100.0, place.fullScore);
    }
}

void TableBaseline::setCell(int row, int column, const QString& text, bool newItems, bool bold,
                            double fullScore) {
    QTableWidgetItem* item = newItems ? new QTableWidgetItem : m_table.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        newItems = true;
    }
    item->setText(text);
    if (fullScore > 0.0) {
        bool ok = false;
        const double value = m_locale.toDouble(text, &ok);
        const bool top = ok && (m_decimals ? value >= fullScore * 0.52 * 2.0 : value == fullScore);
        item->setForeground(top ? Qt::red : Qt::black);
        item->setTextAlignment(bold ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
    }
    item->setFont(bold ? m_bold : m_normal);
    if (newItems) {
        m_table.setItem(row, column, item);
    }
}
