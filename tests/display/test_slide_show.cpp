// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/slide_show.h"
#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The sponsors' pictures in virtual time: their order, how long each stands, the rounds between
// them, a broken or huge file skipped, a folder changed while running, a lost connection.
class SlideShowTest : public QObject {
    Q_OBJECT

private slots:
    void orderAndDuration();
    void aBrokenOrHugeFileIsSkippedAndLogged();
    void aLostConnectionEndsThePictureAtOnce();
    void onlyInFullScreen();
    void aListOfOnePageCountsItsOwnRounds();
    void theFolderIsReadAfresh();
};

namespace {

void writePicture(const QString& path, QColor colour, QSize size = QSize(64, 48)) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QVERIFY(picture.save(path));
}

// The CRC-32 that PNG puts after each chunk.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffU;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A show over a folder, recording what it put on screen and when.
struct Show {
    VirtualClock clock;
    QTemporaryDir folder;
    QStringList events;
    SlideShow show{clock, [this](const QImage& picture) { shown(picture); },
                   [this] {
                       hidden();
                   }};

    Show() {
        show.setFullScreen(true);
        show.setListPages(true, 30000);
    }
    void shown(const QImage& picture) {
        events << QStringLiteral("%1 show %2 %3x%4")
                      .arg(clock.now() / 1000)
                      .arg(QFileInfo(show.shownFile()).fileName())
                      .arg(picture.width())
                      .arg(picture.height());
    }
    void hidden() { events << QStringLiteral("%1 list").arg(clock.now() / 1000); }
    [[nodiscard]] QString path(const QString& name) const { return folder.filePath(name); }
    // Full rounds of the pages, one every 60 s.
    void rounds(int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(60000);
            show.roundEnded();
        }
    }
};

} // namespace

void SlideShowTest::orderAndDuration() {
    Show s;
    writePicture(s.path(QStringLiteral("b-bank.png")), Qt::blue);
    writePicture(s.path(QStringLiteral("A-bageri.jpg")), Qt::red);
    writeBytes(s.path(QStringLiteral("c-klubb.svg")),
               "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'><rect width='40' height='20' "
               "fill='green'/></svg>");
    writeBytes(s.path(QStringLiteral("notes.txt")), "not a picture");
    s.show.setScreenSize(QSize(1920, 1080));
    s.show.setOptions(true, s.folder.path(), 8, 2);
    QCOMPARE(SlideShow::picturesIn(s.folder.path()),
             (QStringList{"A-bageri.jpg", "b-bank.png", "c-klubb.svg"}));

    // After every second round, the next picture in the order of their names, for 8 s.
    s.rounds(6);
    s.clock.advance(10000);
    s.rounds(2);
    QCOMPARE(s.events,
             (QStringList{"120 show A-bageri.jpg 64x48", "128 list", "240 show b-bank.png 64x48", "248 list",
                          "360 show c-klubb.svg 1920x960", "368 list", "490 show A-bageri.jpg 64x48"}));
    // Rounds that end while a picture stands do not count.
    s.events.clear();
    s.rounds(1);
    s.clock.advance(1000);
    s.show.roundEnded();
    s.show.roundEnded();
    QCOMPARE(s.events, (QStringList{"498 list", "551 show b-bank.png 64x48"}));
    s.show.roundEnded();
    s.clock.advance(8000);
    QCOMPARE(s.events, (QStringList{"498 list", "551 show b-bank.png 64x48", "559 list"}));
}

void SlideShowTest::aBrokenOrHugeFileIsSkippedAndLogged() {
    Show s;
    writePicture(s.path(QStringLiteral("1.png")), Qt::red);
    writeBytes(s.path(QStringLiteral("2-trasig.png")), "\x89PNG\r\n\x1a\n not really");
    // A PNG whose header claims 20000 x 20000 pixels.
    const QByteArray header = QByteArray("IHDR") + QByteArray::fromHex("00004e2000004e200806000000");
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d") + header;
    const quint32 crc = crc32(header);
    const auto bigEndian = [&huge](quint32 value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            huge += static_cast<char>((value >> shift) & 0xffU);
        }
    };
    bigEndian(crc);
    // An empty data chunk, where the reader stops reading the header.
    bigEndian(0);
    huge += "IDAT";
    bigEndian(crc32("IDAT"));
    writeBytes(s.path(QStringLiteral("3-stor.png")), huge);
    writePicture(s.path(QStringLiteral("4.png")), Qt::blue);
    s.show.setOptions(true, s.folder.path(), 8, 1);

    s.rounds(1);
    s.clock.advance(8000);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("sponsor picture skipped: .*2-trasig.png")));
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("sponsor picture skipped, too large: .*3-stor.png 20000 x 20000")));
    s.rounds(1);
    QCOMPARE(s.events, (QStringList{"60 show 1.png 64x48", "68 list", "128 show 4.png 64x48"}));
    QVERIFY(SlideShow::readPicture(s.path(QStringLiteral("3-stor.png")), QSize(1920, 1080)).isNull());
}

void SlideShowTest::aLostConnectionEndsThePictureAtOnce() {
    Show s;
    writePicture(s.path(QStringLiteral("1.png")), Qt::red);
    s.show.setOptions(true, s.folder.path(), 8, 1);
    s.rounds(1);
    s.clock.advance(3000);
    s.show.setConnected(false);
    QCOMPARE(s.events, (QStringList{"60 show 1.png 64x48", "63 list"}));
    QVERIFY(!s.show.showing());
    // No picture while the link is down; once it is back, the rounds count again.
    s.rounds(3);
    QCOMPARE(s.events.size(), 2);
    s.show.setConnected(true);
    s.rounds(1);
    QCOMPARE(s.events.last(), QStringLiteral("303 show 1.png 64x48"));
}

void SlideShowTest::onlyInFullScreen() {
    Show s;
    writePicture(s.path(QStringLiteral("1.png")), Qt::red);
    s.show.setOptions(true, s.folder.path(), 8, 1);
    s.show.setFullScreen(false);
    s.rounds(2);
    QCOMPARE(s.events, QStringList());
    s.show.setFullScreen(true);
    s.rounds(1);
    s.clock.advance(2000);
    // Leaving full screen ends the picture at once.
    s.show.setFullScreen(false);
    QCOMPARE(s.events, (QStringList{"180 show 1.png 64x48", "182 list"}));
    // Off by the option: nothing.
    s.show.setFullScreen(true);
    s.show.setOptions(false, s.folder.path(), 8, 1);
    s.rounds(2);
    QCOMPARE(s.events.size(), 2);
}

void SlideShowTest::aListOfOnePageCountsItsOwnRounds() {
    Show s;
    writePicture(s.path(QStringLiteral("1.png")), Qt::red);
    s.show.setOptions(true, s.folder.path(), 5, 2);
    s.show.setListPages(false, 30000);
    // Every page interval a round: the picture after two, then two more after it ends.
    s.clock.advance(60000);
    s.clock.advance(5000);
    s.clock.advance(60000);
    QCOMPARE(s.events, (QStringList{"60 show 1.png 64x48", "65 list", "125 show 1.png 64x48"}));
}

void SlideShowTest::theFolderIsReadAfresh() {
    Show s;
    writePicture(s.path(QStringLiteral("1.png")), Qt::red);
    s.show.setOptions(true, s.folder.path(), 8, 1);
    s.rounds(1);
    s.clock.advance(8000);
    // A picture added while running comes next; one taken away is no longer shown.
    writePicture(s.path(QStringLiteral("2.png")), Qt::blue, QSize(32, 32));
    s.rounds(1);
    s.clock.advance(8000);
    QVERIFY(QFile::remove(s.path(QStringLiteral("1.png"))));
    s.rounds(1);
    QCOMPARE(s.events, (QStringList{"60 show 1.png 64x48", "68 list", "128 show 2.png 32x32", "136 list",
                                    "196 show 2.png 32x32"}));
    // An empty folder shows nothing.
    s.clock.advance(8000);
    QVERIFY(QFile::remove(s.path(QStringLiteral("2.png"))));
    s.rounds(1);
    QCOMPARE(s.events.size(), 6);
}

QTEST_MAIN(SlideShowTest)
#include "test_slide_show.moc"
