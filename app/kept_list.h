// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The last list the hall saw, kept on disk so that a program started again (after a crash, a
// hang, a power cut) shows it at once instead of an empty screen, marked as old until the server
// sends. Kept as the block's lines that made it, with the moment it reached the screen, in one
// file written whole or not at all: $XDG_STATE_HOME/Kvalvy/senaste-lista.json
// (~/.local/state/Kvalvy/ by default).
class KeptList {
public:
    struct List {
        QStringList lines;
        QDateTime shownAt;
    };

    // The folder the list is kept in.
    explicit KeptList(QString folder);

    // $XDG_STATE_HOME/Kvalvy, or ~/.local/state/Kvalvy.
    [[nodiscard]] static QString defaultFolder();

    [[nodiscard]] QString filePath() const;
    // Keeps the lines of a list that has just reached the screen; false when the file could
    // not be written (the one kept before stays).
    bool keep(const QStringList& lines, const QDateTime& shownAt) const;
    // The list kept, or none when there is none or the file cannot be read as one.
    [[nodiscard]] std::optional<List> read() const;

private:
    QString m_folder;
};
