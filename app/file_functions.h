// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

class Program;

// The folder procedures of start-up.
namespace modFileFunctions {

// The machine's common application data folder, or an empty text. A folder that is missing or
// a bad folder id ends the program with its message.
[[nodiscard]] QString GetAppDataPath(Program& program);
[[nodiscard]] bool FolderExists(const QString& path);
[[nodiscard]] bool CreateFolder(const QString& path, qint32& errorNumber, QString& errorText);

} // namespace modFileFunctions
