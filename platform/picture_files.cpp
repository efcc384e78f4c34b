// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/picture_files.h"

#include "platform/path_lookup.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSize>

namespace {

QString existingFile(const QString& path) {
    const QString found = resolvePathIgnoringCase(path);
    return QFileInfo(found).isFile() ? found : QString();
}

} // namespace

QPixmap loadPicture(const QString& path) {
    const QString file = existingFile(path);
    return file.isEmpty() ? QPixmap() : QPixmap(file);
}

QIcon loadIcon(const QString& path) {
    const QString file = existingFile(path);
    return file.isEmpty() || !QImageReader(file).canRead() ? QIcon() : QIcon(file);
}

QPixmap largestIconImage(const QString& path) {
    const QIcon icon = loadIcon(path);
    QSize largest;
    for (const QSize& size : icon.availableSizes()) {
        if (size.width() * size.height() > largest.width() * largest.height()) {
            largest = size;
        }
    }
    return largest.isValid() ? icon.pixmap(largest) : QPixmap();
}
