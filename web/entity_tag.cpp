// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/entity_tag.h"

#include <QCryptographicHash>
#include <QList>

namespace web {

namespace {
// 128 bits of the hash tell the bodies apart and keep the header short.
constexpr int TagBytes = 16;
} // namespace

QByteArray entityTag(const QByteArray& body) {
    const QByteArray hash = QCryptographicHash::hash(body, QCryptographicHash::Sha256).left(TagBytes);
    return '"' + hash.toHex() + '"';
}

bool noneMatchNames(const QByteArray& ifNoneMatch, const QByteArray& tag) {
    for (const QByteArray& part : ifNoneMatch.split(',')) {
        QByteArray candidate = part.trimmed();
        if (candidate == "*") {
            return true;
        }
        if (candidate.startsWith("W/")) {
            candidate = candidate.mid(2);
        }
        if (!candidate.isEmpty() && candidate == tag) {
            return true;
        }
    }
    return false;
}

} // namespace web
