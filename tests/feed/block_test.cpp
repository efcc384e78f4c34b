// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Block building: the exact text and bytes of headers, Sport, Nat and Mix lines, and the encodings.

#include "feed/block.h"
#include "feed/encoding.h"
#include "feed/player.h"

#include <QTest>

using namespace feed;

class BlockTest : public QObject {
    Q_OBJECT

private slots:
    void formatNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 98.0 << QStringLiteral("98");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("decimal comma") << 104.5 << QStringLiteral("104,5");
        QTest::newRow("threshold") << 48.5 << QStringLiteral("48,5");
        QTest::newRow("float sum") << (104.1 + 104.7 + 104.2 + 103.2) << QStringLiteral("416,2");
        QTest::newRow("two decimals") << 52.25 << QStringLiteral("52,25");
        QTest::newRow("rounds to two") << 1.004 << QStringLiteral("1");
        QTest::newRow("negative") << -3.0 << QStringLiteral("-3");
        QTest::newRow("negative decimal") << -0.5 << QStringLiteral("-0,5");
        QTest::newRow("large") << 625.5 << QStringLiteral("625,5");
    }
    void formatNumber() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(feed::formatNumber(value), text);
    }

    // The worked example of the block format: squad 3 of Länsmästerskap.
    void headerLine() {
        const Header header{QStringLiteral("Länsmästerskap"),
                            QStringLiteral("Sport"),
                            QStringLiteral("Dag 1"),
                            3,
                            false,
                            true,
                            50.0};
        QCOMPARE(lineText(headerFields(header)), QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0|1|50"));
        const Header defaults{QStringLiteral("Klubbmästerskap"), QStringLiteral("Mix"),
                              QStringLiteral("Blandat"), 1};
        QCOMPARE(lineText(headerFields(defaults)), QStringLiteral("Klubbmästerskap|Mix|Blandat|1|1|0|52"));
        const Header decimal{
            QStringLiteral("K"), QStringLiteral("Nat"), QStringLiteral("C"), 32767, true, true, 48.5};
        QCOMPARE(lineText(headerFields(decimal)), QStringLiteral("K|Nat|C|32767|1|1|48,5"));
    }

    void sportLineExact() {
        const QStringList fields =
            sportLine({1, QStringLiteral("Skytt Ett"), QStringLiteral("Exempelklubben"), QStringLiteral("D")},
                      60, {98, 97, 99, 100, 96, 95}, 394, 585);
        QCOMPARE(fields.size(), 16);
        QCOMPARE(lineText(fields),
                 QStringLiteral("1|Skytt Ett|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585"));
        // Fields as the display reads them: 6-11 series, 14 the 40-shot total, 15 the 60-shot
        // total.
        QCOMPARE(fields.at(6), QStringLiteral("98"));
        QCOMPARE(fields.at(11), QStringLiteral("95"));
        QCOMPARE(fields.at(14), QStringLiteral("394"));
        QCOMPARE(fields.at(15), QStringLiteral("585"));
    }

    void sportLineDecimal() {
        const QStringList fields = sportLine(
            {2, QStringLiteral("Åsa Öberg"), QStringLiteral("Västerås PK"), QStringLiteral("Vet Y")}, 40,
            {104.5, 103.9, 0, 0, 0, 0}, 208.4, 208.4);
        QCOMPARE(
            lineText(fields),
            QStringLiteral("2|Åsa Öberg|Västerås PK|Vet Y|Sport|40|104,5|103,9|0|0|0|0|0|0|208,4|208,4"));
    }

    void natLineExact() {
        const QStringList fields = natLine(
            {7, QStringLiteral("Märta Ångström"), QStringLiteral("Sköldinge SKF"), QStringLiteral("C1")},
            {50, 48, 47, 49, 50, 46, 45, 44}, 379);
        QCOMPARE(fields.size(), 15);
        QCOMPARE(lineText(fields),
                 QStringLiteral("7|Märta Ångström|Sköldinge SKF|C1|Nat|40|50|48|47|49|50|46|45|44|379"));
        // Nat: 6-13 series, 14 the total.
        QCOMPARE(fields.at(13), QStringLiteral("44"));
        QCOMPARE(fields.at(14), QStringLiteral("379"));
    }

    void emptyLane() {
        QCOMPARE(lineText(sportLine({2, {}, {}, {}}, 60, {}, 0, 0)),
                 QStringLiteral("2||||Sport|60|0|0|0|0|0|0|0|0|0|0"));
        QCOMPARE(lineText(natLine({3, {}, {}, {}}, {}, 0)), QStringLiteral("3||||Nat|40|0|0|0|0|0|0|0|0|0"));
    }

    // A Mix block: a header of type Mix, Sport and Nat lines told apart by field 4; exact bytes on the wire.
    void mixBlockBytes() {
        Block block;
        block.lines << headerFields({QStringLiteral("Klubbmästerskap"), QStringLiteral("Mix"),
                                     QStringLiteral("Blandat"), 2, false, true, 48.5});
        block.lines << sportLine(
            {1, QStringLiteral("Anna Ek"), QStringLiteral("Sköldinge SKF"), QStringLiteral("C1")}, 60,
            {97, 96.9, 0, 0, 0, 0}, 193.9, 193.9);
        block.lines << natLine(
            {2, QStringLiteral("Per Ek"), QStringLiteral("Flens PK"), QStringLiteral("VY")},
            {48.5, 0, 0, 0, 0, 0, 0, 0}, 48.5);
        const QByteArray expected =
            "Klubbm\xC3\xA4sterskap|Mix|Blandat|2|0|1|48,5\r\n"
            "1|Anna Ek|Sk\xC3\xB6ldinge SKF|C1|Sport|60|97|96,9|0|0|0|0|0|0|193,9|193,9\r\n"
            "2|Per Ek|Flens PK|VY|Nat|40|48,5|0|0|0|0|0|0|0|48,5\r\n";
        QCOMPARE(blockText(block).toUtf8(), expected);
        QCOMPARE(Player::render(block, PlayerOptions{}), expected);
    }

    void blockEndsWithCrLf() {
        Block headerOnly;
        headerOnly.lines << QStringList{QStringLiteral("A"), QStringLiteral("Sport"), QStringLiteral("B"),
                                        QStringLiteral("1")};
        QCOMPARE(blockText(headerOnly), QStringLiteral("A|Sport|B|1\r\n"));
        QCOMPARE(blockText(Block{}), QString());
    }

    void cp1252Lansmasterskap() {
        QCOMPARE(toCp1252(QStringLiteral("Länsmästerskap")), QByteArray("L\xE4nsm\xE4sterskap"));
        QCOMPARE(encode(QStringLiteral("Länsmästerskap"), Encoding::Utf8),
                 QByteArray("L\xC3\xA4nsm\xC3\xA4sterskap"));
    }

    void cp1252Table_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QStringLiteral("Flens PK|C1\r\n") << QByteArray("Flens PK|C1\r\n");
        QTest::newRow("swedish") << QStringLiteral("åäöÅÄÖéü")
                                 << QByteArray("\xE5\xE4\xF6\xC5\xC4\xD6\xE9\xFC");
        QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("quotes and dashes")
            << QStringLiteral("„‘’“”–—…") << QByteArray("\x84\x91\x92\x93\x94\x96\x97\x85");
        QTest::newRow("S/Z caron, OE, Y diaeresis")
            << QStringLiteral("ŠšŽžŒœŸ") << QByteArray("\x8A\x9A\x8E\x9E\x8C\x9C\x9F");
        QTest::newRow("trade mark, dagger, per mille")
            << QStringLiteral("™†‡‰") << QByteArray("\x99\x86\x87\x89");
        QTest::newRow("latin-1 top") << QStringLiteral("\u00A0ÿ") << QByteArray("\xA0\xFF");
        QTest::newRow("not in the code page") << QStringLiteral("Ł→") << QByteArray("??");
        QTest::newRow("unassigned C1 controls")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QByteArray("?????");
        QTest::newRow("beyond the BMP is one ?") << QString::fromUcs4(U"a\U0001F3AFb") << QByteArray("a?b");
    }
    void cp1252Table() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1252(text), bytes);
    }

    void encodingNames() {
        QCOMPARE(encodingFromName(QStringLiteral("utf8")), std::optional(Encoding::Utf8));
        QCOMPARE(encodingFromName(QStringLiteral("UTF-8")), std::optional(Encoding::Utf8));
        QCOMPARE(encodingFromName(QStringLiteral("cp1252")), std::optional(Encoding::Cp1252));
        QCOMPARE(encodingFromName(QStringLiteral("latin1")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(BlockTest)
#include "block_test.moc"
