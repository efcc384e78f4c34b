// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The QR code read back by a real reader (zbarimg, from Debian's zbar-tools), where installed.

#include "platform/qr_code.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class QrCodeTest : public QObject {
    Q_OBJECT

private slots:
    void readerReadsTheTextBack_data();
    void readerReadsTheTextBack();
    void pictureHasItsQuietZoneAndModuleSize();
    void textTooLongGivesNoPicture();
};

void QrCodeTest::readerReadsTheTextBack_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("moduleSize");
    QTest::newRow("address on the hall's network") << "http://192.168.1.20:8080/" << 4;
    QTest::newRow("host name with Swedish letters, in its encoded form")
        << QString::fromLatin1(QUrl(QStringLiteral("http://skärm-hallen.local:8080/")).toEncoded()) << 3;
    QTest::newRow("IPv6 address") << "http://[fd00::1a2b]:8080/" << 2;
}

void QrCodeTest::readerReadsTheTextBack() {
    QFETCH(QString, text);
    QFETCH(int, moduleSize);
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty()) {
        QSKIP("zbarimg (zbar-tools) is not installed");
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("code.png"));
    QVERIFY(qrCodeImage(text, moduleSize).save(file));
    QProcess zbar;
    zbar.start(reader, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    QVERIFY(zbar.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), text);
}

void QrCodeTest::pictureHasItsQuietZoneAndModuleSize() {
    // The shortest text fits version 1: 21 modules, and 4 of quiet zone on each side.
    const QImage image = qrCodeImage(QStringLiteral("a"), 5);
    QCOMPARE(image.size(), QSize((21 + 8) * 5, (21 + 8) * 5));
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    for (int i = 0; i < 4 * 5; ++i) {
        QCOMPARE(image.pixel(i, i), white);
        QCOMPARE(image.pixel(image.width() - 1 - i, i), white);
    }
    // Every code has a dark finder pattern at its top left corner.
    QCOMPARE(image.pixel(4 * 5, 4 * 5), black);
    QCOMPARE(image.pixel(4 * 5 + 4, 4 * 5 + 4), black);
}

void QrCodeTest::textTooLongGivesNoPicture() {
    QVERIFY(qrCodeImage(QString(8000, QLatin1Char('x'))).isNull());
}

QTEST_GUILESS_MAIN(QrCodeTest)
#include "test_qr_code.moc"
