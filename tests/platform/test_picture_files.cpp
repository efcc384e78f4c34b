// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/picture_files.h"

#include <QApplication>
#include <QGroupBox>
#include <QImageReader>
#include <QPixmapCache>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

// Pictures read by the reader of their own format: the same pictures as before, and the style's
// picture found where the style looks for it.
class TestPictureFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void picturesReadAsTheirNamesSay_data();
    void picturesReadAsTheirNamesSay();
    void styleFindsThePictureReadBeforehand();
    void styleFindsItAgainAfterTheCacheLetItGo();
    void pictureAlreadyCachedStaysTheOne();
    void pictureNotOfItsFormatLeavesTheStyleToReadIt();
};

namespace {

QImage sample() {
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 120, 200, 180));
    image.setPixelColor(3, 2, Qt::red);
    return image;
}

} // namespace

void TestPictureFiles::init() {
    QPixmapCache::clear();
}

void TestPictureFiles::picturesReadAsTheirNamesSay_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("writtenAs");
    QTest::addColumn<bool>("readable");
    QTest::newRow("png") << QStringLiteral("Bild.png") << QByteArray("png") << true;
    QTest::newRow("bmp") << QStringLiteral("Bild.bmp") << QByteArray("bmp") << true;
    // A name that says another format than the file is: read by the reader that finds it.
    QTest::newRow("png named gif") << QStringLiteral("Bild.gif") << QByteArray("png") << true;
    QTest::newRow("no suffix") << QStringLiteral("Bild") << QByteArray("png") << true;
    QTest::newRow("not a picture") << QStringLiteral("Bild.gif") << QByteArray() << false;
}

void TestPictureFiles::picturesReadAsTheirNamesSay() {
    QFETCH(QString, name);
    QFETCH(QByteArray, writtenAs);
    QFETCH(bool, readable);
    QTemporaryDir folder;
    const QString file = folder.filePath(name);
    if (writtenAs.isEmpty()) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("GIF? no.");
    } else {
        QVERIFY(sample().save(file, writtenAs.constData()));
    }
    const QPixmap picture = loadPicture(file);
    QCOMPARE(!picture.isNull(), readable);
    if (readable) {
        // The picture as a reader that finds the format itself reads it.
        QCOMPARE(picture.toImage(), QPixmap::fromImage(QImageReader(file).read()).toImage());
    }
    // Nothing kept once its window lets it go.
    QPixmap cached;
    QVERIFY(!QPixmapCache::find(StylePicture::fileCacheKey(file), &cached));
}

void TestPictureFiles::styleFindsThePictureReadBeforehand() {
    const StylePicture frame(StylePicture::FusionGroupBoxFrame, "png");
    QVERIFY(!frame.pixmap().isNull());
    // The style's own way to the picture finds the one read here, not a copy it reads itself.
    const QPixmap drawn(StylePicture::FusionGroupBoxFrame);
    QCOMPARE(drawn.cacheKey(), frame.pixmap().cacheKey());
    QImageReader reader(StylePicture::FusionGroupBoxFrame);
    QCOMPARE(frame.pixmap().toImage(), QPixmap::fromImage(reader.read()).toImage());
}

void TestPictureFiles::styleFindsItAgainAfterTheCacheLetItGo() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QGroupBox box(QStringLiteral("Teckenstorlek"));
    box.resize(120, 60);
    StylePicture frame(StylePicture::FusionGroupBoxFrame, "png");
    frame.watch(box);
    QPixmapCache::clear();
    // A paint of the box puts the picture back before the style looks for it.
    (void)box.grab();
    QCOMPARE(QPixmap(StylePicture::FusionGroupBoxFrame).cacheKey(), frame.pixmap().cacheKey());
}

void TestPictureFiles::pictureAlreadyCachedStaysTheOne() {
    const QPixmap readByQt(StylePicture::FusionGroupBoxFrame);
    const StylePicture frame(StylePicture::FusionGroupBoxFrame, "png");
    QCOMPARE(frame.pixmap().cacheKey(), readByQt.cacheKey());
}

void TestPictureFiles::pictureNotOfItsFormatLeavesTheStyleToReadIt() {
    const StylePicture frame(StylePicture::FusionGroupBoxFrame, "bmp");
    QVERIFY(frame.pixmap().isNull());
    const QPixmap drawn(StylePicture::FusionGroupBoxFrame);
    QVERIFY(!drawn.isNull());
    const StylePicture missing(QStringLiteral(":/no/such/picture.png"), "png");
    QVERIFY(missing.pixmap().isNull());
}

QTEST_MAIN(TestPictureFiles)
#include "test_picture_files.moc"
