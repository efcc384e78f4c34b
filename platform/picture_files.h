// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// Pictures and icons of the program folder, loaded here alone, named as the program names them (the letter case of
// a folder may differ on disk). A file that is missing or cannot be read gives a null picture
// or an empty icon: a window then opens without it.
[[nodiscard]] QPixmap loadPicture(const QString& path);
[[nodiscard]] QIcon loadIcon(const QString& path);
// The largest image an icon file holds, as a picture box shows it.
[[nodiscard]] QPixmap largestIconImage(const QString& path);
