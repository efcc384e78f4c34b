// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// The program names its files the way they were spelled on a file system that ignores letter
// case ("grafik\bilder\Logo.gif" and "Grafik\Ikoner\Kvalvy.ico" are the same folder there), so
// a path is looked up here one component at a time:
// - a component whose name exists as written is taken as it is;
// - otherwise the first entry of its folder with the same name in another case is taken: the
//   entries are tried in sorted order, so the choice does not depend on the order the file
//   system lists them in; names are compared in composed Unicode form, so an "ä" stored as
//   "a" + diaeresis matches as well;
// - from the first component that matches nothing on, the rest of the path is kept as given,
//   so that the caller finds the file missing and handles that as it always does.
// Both "\" and "/" separate components; the result uses "/".
[[nodiscard]] QString resolvePathIgnoringCase(const QString& path);
