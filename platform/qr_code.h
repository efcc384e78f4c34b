// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QImage>
#include <QString>

// A QR code of the text as a black-on-white picture: each module moduleSize pixels square, with
// the four-module quiet zone that readers need around it. A null image when the text cannot be
// encoded (too long, or the encoder failed). Give an address in its encoded, ASCII form
// (QUrl::toEncoded): readers guess at the encoding of any other byte.
[[nodiscard]] QImage qrCodeImage(const QString& text, int moduleSize = 4);
