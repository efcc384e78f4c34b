// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/grid.h"

#include <QMap>
#include <QPair>
#include <QStringList>

// A grid that writes down every call as a line of text, and keeps enough of the cells to
// answer CellText and RowCount. Numbers are written bare, texts in quotes, fonts by face, size
// and weight: SetCell(3, 5, 98, 1, -1, -1, 255, MS Sans Serif 12)
class RecordingGrid final : public Grid {
public:
    void setRedraw(bool redraw) override {
        log(QStringLiteral("Redraw(%1)").arg(redraw ? u"true" : u"false"));
    }
    void Clear(bool columnsToo = false) override {
        log(columnsToo ? QStringLiteral("Clear(true)") : QStringLiteral("Clear()"));
        m_rows = 0;
        m_cells.clear();
        m_colours.clear();
        if (columnsToo) {
            columns.clear();
        }
    }
    void AddColumn(const Column& column) override {
        columns.append(column);
        log(QStringLiteral("AddColumn(%1, %2, %3, %4)")
                .arg(column.key ? quoted(*column.key) : QStringLiteral("-"),
                     column.header ? quoted(*column.header) : QStringLiteral("-"),
                     column.alignment ? QString::number(*column.alignment) : QStringLiteral("-"),
                     column.width ? QString::number(*column.width) : QStringLiteral("-")));
    }
    void AddRow() override {
        ++m_rows;
        log(QStringLiteral("AddRow()"));
    }
    void setRowHeight(int row, int pixels) override {
        rowHeights[row] = pixels;
        log(QStringLiteral("RowHeight(%1, %2)").arg(row).arg(pixels));
    }
    void SetCell(int row, int column, const Value& value) override {
        m_cells[{row, column}] = text(value);
        log(QStringLiteral("SetCell(%1, %2, %3)").arg(row).arg(column).arg(shown(value)));
    }
    void SetCell(int row, int column, const Value& value, int alignment, int icon, int backColour,
                 int foreColour, const QFont& font) override {
        m_cells[{row, column}] = text(value);
        m_colours[{row, column}] = foreColour;
        log(QStringLiteral("SetCell(%1, %2, %3, %4, %5, %6, %7, %8)")
                .arg(row)
                .arg(column)
                .arg(shown(value))
                .arg(alignment)
                .arg(icon)
                .arg(backColour)
                .arg(foreColour)
                .arg(fontText(font)));
    }
    [[nodiscard]] QString CellText(int row, int column) const override {
        return m_cells.value({row, column});
    }
    [[nodiscard]] int ColumnCount() const override { return static_cast<int>(columns.size()); }
    [[nodiscard]] QString ColumnTitle(int column) const override {
        return column < 1 || column > columns.size() ? QString()
                                                     : columns.at(column - 1).header.value_or(QString());
    }
    [[nodiscard]] int CellForeColour(int row, int column) const override {
        return m_colours.value({row, column}, Default);
    }
    [[nodiscard]] int RowCount() const override { return m_rows; }
    void setScrollToRow(int row) override {
        scrolledTo = row;
        log(QStringLiteral("ScrollToRow(%1)").arg(row));
    }
    void RefreshView() override { log(QStringLiteral("RefreshView()")); }
    void setGridOptionA(bool value) override {
        log(QStringLiteral("GridOptionA(%1)").arg(value ? u"true" : u"false"));
    }
    void setGridOptionB(bool value) override {
        log(QStringLiteral("GridOptionB(%1)").arg(value ? u"true" : u"false"));
    }
    void setGridOptionC(int value) override { log(QStringLiteral("GridOptionC(%1)").arg(value)); }
    void setPlacement(int top, int left, int height, int width) override {
        log(QStringLiteral("Placement(%1, %2, %3, %4)").arg(top).arg(left).arg(height).arg(width));
    }
    // Kept apart from the calls, so that what a refresh writes reads the same with marks or without.
    void setChangeMark(int mark) override { marks.append(QStringLiteral("ChangeMark(%1)").arg(mark)); }
    void clearChangeMark(int mark) override { marks.append(QStringLiteral("ClearChangeMark(%1)").arg(mark)); }

    // Calls since the last take, and forgets them.
    QStringList take() {
        QStringList taken = calls;
        calls.clear();
        return taken;
    }
    // Only the calls whose text starts with prefix.
    [[nodiscard]] QStringList callsStartingWith(const QString& prefix) const {
        QStringList found;
        for (const QString& call : calls) {
            if (call.startsWith(prefix)) {
                found.append(call);
            }
        }
        return found;
    }

    static QString fontText(const QFont& font) {
        return font.family() + QLatin1Char(' ') + QString::number(font.pointSizeF()) +
               (font.bold() ? QStringLiteral(" bold") : QString());
    }

    QStringList calls;
    QStringList marks;
    QList<Column> columns;
    QMap<int, int> rowHeights;
    int scrolledTo = 0;

private:
    void log(const QString& call) { calls.append(call); }
    static QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }
    static QString text(const Value& value) {
        if (const auto* s = std::get_if<QString>(&value)) {
            return *s;
        }
        return QString::number(std::get<double>(value));
    }
    static QString shown(const Value& value) {
        if (const auto* s = std::get_if<QString>(&value)) {
            return quoted(*s);
        }
        return QString::number(std::get<double>(value));
    }

    int m_rows = 0;
    QMap<QPair<int, int>, QString> m_cells;
    QMap<QPair<int, int>, int> m_colours;
};
