// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/picture_files.h"

#include "platform/path_lookup.h"

#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmapCache>
#include <QSize>
#include <QWidget>

namespace {

QString existingFile(const QString& path) {
    const QString found = resolvePathIgnoringCase(path);
    return QFileInfo(found).isFile() ? found : QString();
}

// The bytes of a number in memory order, each as its low hex digit, then its high one, as
// QPixmap writes them in its keys.
template <typename Number> QString keyDigits(Number number) {
    static constexpr char Digits[] = "0123456789abcdef";
    QString digits;
    digits.reserve(2 * static_cast<qsizetype>(sizeof(Number)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&number);
    for (size_t i = 0; i < sizeof(Number); ++i) {
        digits += QLatin1Char(Digits[bytes[i] & 0xf]);
        digits += QLatin1Char(Digits[bytes[i] >> 4]);
    }
    return digits;
}

} // namespace

QPixmap loadPicture(const QString& path) {
    const QString file = existingFile(path);
    if (file.isEmpty()) {
        return {};
    }
    // Read by the reader its name asks for; a file whose contents are of another format than its
    // name says is read as before, by the reader that finds it. Not through QPixmap(file) either:
    // that keeps a copy in QPixmapCache after its window has gone.
    const QImage image = readImageAs(file, QFileInfo(file).suffix().toLower().toLatin1());
    return QPixmap::fromImage(image.isNull() ? QImageReader(file).read() : image);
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

QImage readImageAs(const QString& path, const QByteArray& format) {
    // A format that no reader has reads nothing.
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QString StylePicture::FusionGroupBoxFrame =
    QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png");

StylePicture::StylePicture(const QString& path, const QByteArray& format, QObject* parent)
    : QObject(parent) {
    if (!QFileInfo(path).isFile()) {
        return;
    }
    m_key = fileCacheKey(path);
    // A picture already there stays the one the style draws.
    if (!QPixmapCache::find(m_key, &m_pixmap)) {
        m_pixmap = QPixmap::fromImage(readImageAs(path, format));
    }
    keep();
}

void StylePicture::watch(QWidget& widget) {
    widget.installEventFilter(this);
}

void StylePicture::keep() const {
    if (m_pixmap.isNull()) {
        return;
    }
    QPixmap cached;
    if (!QPixmapCache::find(m_key, &cached)) {
        QPixmapCache::insert(m_key, m_pixmap);
    }
}

QString StylePicture::fileCacheKey(const QString& path) {
    const QFileInfo info(path);
    // A pixmap not yet made is of the pixmap kind (QPlatformPixmap::PixmapType, 0).
    constexpr uint PixmapKind = 0;
    return QStringLiteral("qt_pixmap") + info.absoluteFilePath() +
           keyDigits(static_cast<uint>(info.lastModified().toSecsSinceEpoch())) +
           keyDigits(static_cast<quint64>(info.size())) + keyDigits(PixmapKind);
}

bool StylePicture::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        keep();
    }
    return QObject::eventFilter(watched, event);
}
