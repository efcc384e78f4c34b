// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/screen_contents.h"

#include "display/competition_state.h"

ScreenContents::ScreenContents(Grid& grid, model::ListOnScreen& list)
    : m_grid(grid)
    , m_list(list) {
    m_list.columns.clear();
    m_list.rows.clear();
}

void ScreenContents::Clear(bool columnsToo) {
    m_grid.Clear(columnsToo);
    m_list.rows.clear();
    if (columnsToo) {
        m_list.columns.clear();
    }
}

void ScreenContents::addColumn(const Column& column, model::ColumnKind kind) {
    m_grid.AddColumn(column);
    m_list.columns.append({column.header.value_or(QString()), kind});
    for (model::Row& row : m_list.rows) {
        row.append(model::Cell{});
    }
}

void ScreenContents::AddRow() {
    m_grid.AddRow();
    m_list.rows.append(model::Row(m_list.columns.size()));
}

void ScreenContents::SetCell(int row, int column, const Value& value) {
    m_grid.SetCell(row, column, value);
    write(row, column, value, std::nullopt);
}

void ScreenContents::SetCell(int row, int column, const Value& value, int alignment, int icon, int backColour,
                             int foreColour, const QFont& font) {
    m_grid.SetCell(row, column, value, alignment, icon, backColour, foreColour, font);
    write(row, column, value, foreColour == Red);
}

void ScreenContents::write(int row, int column, const Value& value, std::optional<bool> red) {
    if (row < 1 || row > m_list.rows.size() || column < 1 || column > m_list.columns.size()) {
        return;
    }
    const model::Cell& was = std::as_const(m_list.rows).at(row - 1).at(column - 1);
    const auto* text = std::get_if<QString>(&value);
    QString written = text != nullptr ? *text : numberText(std::get<double>(value));
    const bool textChanged = written != was.text;
    const bool redChanged = red && *red != was.red;
    if (!textChanged && !redChanged) {
        // Nothing to write: a reader that still holds the list as it was keeps sharing the row.
        return;
    }
    model::Cell& cell = m_list.rows[row - 1][column - 1];
    if (textChanged) {
        // While marking, a changed text of a row that was there when marking began is marked, as
        // the grid marks it.
        if (m_changeMark != 0 && row <= m_markableRows) {
            cell.changeMark = m_changeMark;
        }
        cell.text = std::move(written);
    }
    if (redChanged) {
        cell.red = *red;
    }
}

QString ScreenContents::numberText(double value) {
    return m_numberTexts.text(value);
}

void ScreenContents::setChangeMark(int mark) {
    m_grid.setChangeMark(mark);
    m_changeMark = mark;
    m_markableRows = m_list.rows.size();
}

void ScreenContents::clearChangeMark(int mark) {
    m_grid.clearChangeMark(mark);
    if (mark == 0) {
        return;
    }
    for (qsizetype row = 0; row < m_list.rows.size(); ++row) {
        const model::Row& cells = std::as_const(m_list.rows).at(row);
        for (qsizetype column = 0; column < cells.size(); ++column) {
            if (cells.at(column).changeMark == mark) {
                m_list.rows[row][column].changeMark = 0;
            }
        }
    }
}

model::ListType typeOnScreen(const CompetitionState& state) {
    if (state.blnSport) {
        return model::ListType::Sport;
    }
    if (state.blnNat) {
        return model::ListType::Nat;
    }
    return state.blnMix ? model::ListType::Mix : model::ListType::None;
}
