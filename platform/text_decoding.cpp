// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/text_decoding.h"

#include <QStringDecoder>

#include <array>

namespace {

// 0x80 to 0x9F; the rest of the code page is Latin-1. The five unassigned codes keep their value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte >= 0x80 && byte <= 0x9F ? QChar(kHighControls[byte - 0x80]) : QChar(char16_t(byte)));
    }
    return text;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char out = '?';
        for (std::size_t i = 0; i < kHighControls.size(); ++i) {
            if (kHighControls[i] == u) {
                out = static_cast<char>(0x80 + i);
                break;
            }
        }
        bytes.append(out);
    }
    return bytes;
}

QString decodeLine(const QByteArray& bytes) {
    // Stateless, so that a letter cut off at the end is an error too: the line is complete.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return fromWindows1252(bytes);
}

QString decodeText(const QByteArray& bytes) {
    // Not stateless: a letter whose bytes have not all arrived yet ends the text, it is no error.
    QStringDecoder whole(QStringDecoder::Utf8);
    QString text = whole.decode(bytes);
    if (!whole.hasError()) {
        // Every line is valid UTF-8: the common case, in one pass.
        return text;
    }
    text.clear();
    text.reserve(bytes.size());
    qsizetype start = 0;
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', start)) {
        text += decodeLine(bytes.sliced(start, end + 1 - start));
        start = end + 1;
    }
    const QByteArray rest = bytes.sliced(start);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString restText = utf8.decode(rest);
    text += utf8.hasError() ? fromWindows1252(rest) : restText;
    return text;
}
