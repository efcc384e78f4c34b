// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/qr_sheet.h"

#include "platform/qr_code.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>

namespace {

constexpr int Dpi = 300;
// The code 14 cm wide on the sheet: read by a phone from about 1.5 m, and at arm's length.
constexpr double CodeCentimetres = 14.0;
const QString Lead = QStringLiteral("Listan i mobilen");

} // namespace

bool saveQrSheet(const QString& path, const QString& address, const QString& caption) {
    const QImage code = qrCodeImage(QString::fromLatin1(QUrl(address).toEncoded()), 1);
    if (code.isNull()) {
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(Dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setTitle(Lead + QStringLiteral(": ") + address);
    writer.setCreator(QStringLiteral("Kvalvy"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    const QRect page = painter.viewport();
    const int width = page.width();
    int top = 0;
    const auto line = [&](const QString& text, int pixels, bool bold) {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        painter.setFont(font);
        const QRect box(0, top, width, pixels * 2);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
        top += painter.boundingRect(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text).height() +
               pixels / 2;
    };
    const int cm = static_cast<int>(Dpi / 2.54);
    if (!caption.isEmpty()) {
        line(caption, cm / 2 * 1, true);
    }
    line(Lead, cm, true);
    // Whole device pixels a module, so that no module is drawn narrower than another.
    const int module = static_cast<int>(CodeCentimetres * cm / code.width());
    const QSize drawn = code.size() * module;
    painter.drawImage(QRect(QPoint((width - drawn.width()) / 2, top), drawn), code);
    top += drawn.height() + cm / 2;
    // What a spectator types: the host and the port, as the status line on the screen has them.
    const QString authority = QUrl(address).authority();
    line(authority.isEmpty() ? address : authority, cm, true);
    return painter.end();
}
