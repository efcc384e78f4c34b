// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// The machine's common application data folder and the folder operations of start-up.
namespace folders {

// Outcome codes of the look-up, as start-up tells them apart.
inline constexpr qint64 FolderFound = 0;
inline constexpr qint64 FolderMissing = 1;
inline constexpr qint64 InvalidFolderId = 0x80070057;

// On Linux the user's configuration folder (~/.config unless XDG_CONFIG_HOME says otherwise).
// A configuration folder that does not exist yet is made, as the XDG rules expect of programs.
[[nodiscard]] qint64 commonAppDataFolder(QString& path);

[[nodiscard]] bool folderExists(const QString& path);

// Makes the last level of path. On failure gives the failure's number and text.
[[nodiscard]] bool createFolder(const QString& path, qint32& errorNumber, QString& errorText);

} // namespace folders
