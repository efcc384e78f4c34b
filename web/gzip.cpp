// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/gzip.h"

#include <array>

namespace web {

namespace {

constexpr int QtLengthBytes = 4; // qCompress puts the uncompressed length first
constexpr int ZlibHeaderBytes = 2;
constexpr int AdlerBytes = 4;
constexpr int CompressionLevel = 6;

constexpr std::array<quint32, 256> crcTable() {
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> CrcTable = crcTable();

void appendLittleEndian(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        out.append(char((value >> (8 * i)) & 0xffu));
    }
}

} // namespace

quint32 crc32(const QByteArray& data) {
    quint32 c = 0xffffffffu;
    for (const char byte : data) {
        c = CrcTable[(c ^ static_cast<unsigned char>(byte)) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

QByteArray gzip(const QByteArray& data) {
    // qCompress frames nothing for no bytes; an empty deflate stream is one final empty block.
    const QByteArray zlib = data.isEmpty() ? QByteArray("\0\0\0\0\x78\x9c\x03\x00\0\0\0\x01", 12)
                                           : qCompress(data, CompressionLevel);
    const qsizetype deflateStart = QtLengthBytes + ZlibHeaderBytes;
    const qsizetype deflateSize = zlib.size() - deflateStart - AdlerBytes;
    QByteArray out;
    out.reserve(10 + deflateSize + 8);
    // Magic, deflate, no flags, no time, default extra flags, operating system "Unix".
    out.append("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out.append(zlib.constData() + deflateStart, deflateSize);
    appendLittleEndian(out, crc32(data));
    appendLittleEndian(out, quint32(data.size() & 0xffffffffu));
    return out;
}

} // namespace web
