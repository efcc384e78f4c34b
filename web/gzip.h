// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>

namespace web {

// The bytes as a gzip member (RFC 1952), for a browser that sends Accept-Encoding: gzip. Qt's
// qCompress gives zlib's own framing (a length, a zlib header, the deflate stream, an Adler-32):
// the deflate stream is kept and framed anew with gzip's header, CRC-32 and length.
[[nodiscard]] QByteArray gzip(const QByteArray& data);

// The CRC-32 that gzip uses (the polynomial of ISO 3309, reflected).
[[nodiscard]] quint32 crc32(const QByteArray& data);

} // namespace web
