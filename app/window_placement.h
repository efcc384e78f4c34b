// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where the operator last left the main window: its place and size in a window (device-independent
// pixels) and whether it was maximised. It lives in the INI file's section "Fönster"; the first
// start, with no such section, opens the window at the size of its design.
struct WindowPlacement {
    QRect normal;
    bool maximised = false;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

namespace windowPlacement {

inline const QString Section = QStringLiteral("Fönster");

// The placement stored in the file at iniPath; none where the section is missing, incomplete, or
// holds no usable size (a hand-edited file included).
[[nodiscard]] std::optional<WindowPlacement> read(const QString& iniPath);
// Writes the placement into its section; the rest of the file stays as it is.
bool write(const QString& iniPath, const WindowPlacement& placement);
// The stored placement is used where its window would still be seen on one of the screens now
// there (by at least a corner of this size); a monitor since unplugged gives the design's place.
[[nodiscard]] bool fitsOnScreens(const QRect& normal, const QList<QRect>& availableScreens);

} // namespace windowPlacement
