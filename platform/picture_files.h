// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

// Pictures and icons of the program folder, loaded here alone, named as the program names them (the letter
// case of a folder may differ on disk). A file that is missing or cannot be read gives a null picture or an
// empty icon: a window then opens without it.
[[nodiscard]] QPixmap loadPicture(const QString& path);
[[nodiscard]] QIcon loadIcon(const QString& path);
// The largest image an icon file holds, as a picture box shows it.
[[nodiscard]] QPixmap largestIconImage(const QString& path);

// An image read by the reader of its own format. A reader told no format asks every image format
// plugin whether it reads the file before it uses its own PNG reader, and so loads each plugin and
// the libraries behind them (SVG, JPEG) for nothing. Null when the file is not of that format.
[[nodiscard]] QImage readImageAs(const QString& path, const QByteArray& format);

// A picture that the style draws from a file of its own resources by path (QPixmap(path)), read
// beforehand as the format it is and put in QPixmapCache under the key that QPixmap looks a file
// up by: the style then finds it there and reads nothing itself. The cache lets pictures go when
// they have not been used for a while; the widgets that the style draws with the picture are
// watched, and the picture is put back before each of their paints. Where the picture cannot be
// read, or this Qt looks files up under another key, the style reads the file itself as before.
class StylePicture : public QObject {
public:
    StylePicture(const QString& path, const QByteArray& format, QObject* parent = nullptr);

    // Puts the picture back before each paint of widget.
    void watch(QWidget& widget);
    // Back in the cache, if the cache has let it go.
    void keep() const;
    [[nodiscard]] const QPixmap& pixmap() const { return m_pixmap; }

    // QPixmap's cache key of a file (its path, time and size).
    [[nodiscard]] static QString fileCacheKey(const QString& path);

    // The frame that Fusion draws a group box with.
    static const QString FusionGroupBoxFrame;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_key;
    QPixmap m_pixmap;
};
