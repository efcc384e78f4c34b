// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

// A printable A4 sheet for the hall's door and tables: the QR code of the spectators' page, large
// enough to scan from a couple of metres, with the address to type and the competition's caption,
// written as a PDF file at path. False when the file cannot be written or the address not encoded.
[[nodiscard]] bool saveQrSheet(const QString& path, const QString& address, const QString& caption);
