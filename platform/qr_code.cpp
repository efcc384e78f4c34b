// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/qr_code.h"

#include <QLibrary>

#include <qrencode.h>

#include <memory>

namespace {
constexpr int QuietZoneModules = 4;

// libqrencode, loaded when the first code is made: a program that shows none (the web view off)
// does not map it. Debian's libqrencode4; without it no code can be made, as with an encoder that
// fails.
struct Encoder {
    decltype(&QRcode_encodeString) encodeString = nullptr;
    decltype(&QRcode_free) free = nullptr;
};

const Encoder& encoder() {
    static const Encoder loaded = [] {
        QLibrary library(QStringLiteral("qrencode"), 4);
        Encoder found;
        if (library.load()) {
            found.encodeString =
                reinterpret_cast<decltype(&QRcode_encodeString)>(library.resolve("QRcode_encodeString"));
            found.free = reinterpret_cast<decltype(&QRcode_free)>(library.resolve("QRcode_free"));
        }
        return found.encodeString != nullptr && found.free != nullptr ? found : Encoder{};
    }();
    return loaded;
}

} // namespace

QImage qrCodeImage(const QString& text, int moduleSize) {
    const Encoder& library = encoder();
    if (library.encodeString == nullptr) {
        return {};
    }
    const QByteArray utf8 = text.toUtf8();
    // Level M: a phone still reads it from a screen with some glare or a smudge.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        library.encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), library.free);
    if (!code || moduleSize < 1) {
        return {};
    }
    const int side = (code->width + 2 * QuietZoneModules) * moduleSize;
    QImage image(side, side, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The low bit of each module's byte says whether it is dark.
            if ((code->data[y * code->width + x] & 1) == 0) {
                continue;
            }
            const int left = (x + QuietZoneModules) * moduleSize;
            const int top = (y + QuietZoneModules) * moduleSize;
            for (int dy = 0; dy < moduleSize; ++dy) {
                for (int dx = 0; dx < moduleSize; ++dx) {
                    image.setPixel(left + dx, top + dy, 1);
                }
            }
        }
    }
    return image;
}
