// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QString>

// Sample blocks of 21 lanes as a results server sends them, for looking at the squad list
// without a server: "sport" (decimal scoring, red from the threshold on), "nat" and "mix"
// (integer scoring, red at full score). Numbers are written with the decimal comma.
[[nodiscard]] QByteArray sampleBlock(const QString& type);

// The same list a moment later, as an update in place: a few lanes have had their last series
// scored again, with their totals.
[[nodiscard]] QByteArray sampleUpdate(const QString& type);
