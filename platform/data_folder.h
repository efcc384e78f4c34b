// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// The folder that holds the program's help ("Hjälp") and pictures ("Grafik"). A program run
// from where it was built, or unpacked into a folder of its own, has them beside its
// executable; an installed one finds them where the file-system hierarchy puts
// architecture-independent data, <prefix>/share/kvalvy beside <prefix>/bin.
//
// Gives the program folder when either folder lies beside it; otherwise
// <program folder>/../share/kvalvy when that holds either; otherwise the program folder, so that
// a missing file is missed where it always was. Names are matched without regard to case, as the
// program matches them when it loads its files.
[[nodiscard]] QString dataFolder(const QString& programFolder);
