// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace {
constexpr int QuietZoneModules = 4;
} // namespace

QImage qrCodeImage(const QString& text, int moduleSize) {
    const QByteArray utf8 = text.toUtf8();
    // Level M: a phone still reads it from a screen with some glare or a smudge.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), &QRcode_free);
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
