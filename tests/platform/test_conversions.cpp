// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/number_conversion.h"
#include "platform/run_time_error.h"
#include "platform/text_decoding.h"

#include <QLocale>
#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)

// Runs once under a Swedish and once under an English locale: the texts a server writes read
// the same under both.
class ConversionsTest : public QObject {
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void int16Conversion_data();
    void int16Conversion();
    void decodesUtf8AndWindows1252_data();
    void decodesUtf8AndWindows1252();
    void windows1252RoundTrip();
};

void ConversionsTest::textToNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    const QString regionalDecimal = QLocale::system().decimalPoint();
    QTest::newRow("integer") << "585" << std::optional<double>(585);
    QTest::newRow("regional decimal")
        << QStringLiteral("48") + regionalDecimal + QStringLiteral("5") << std::optional<double>(48.5);
    QTest::newRow("decimal comma") << "48,5" << std::optional<double>(48.5);
    QTest::newRow("decimal point") << "104.3" << std::optional<double>(104.3);
    QTest::newRow("negative") << "-3" << std::optional<double>(-3);
    QTest::newRow("blanks around") << " 30 " << std::optional<double>(30);
    QTest::newRow("zeros") << "000" << std::optional<double>(0);
    QTest::newRow("leading and trailing zeros") << "007,50" << std::optional<double>(7.5);
    QTest::newRow("tenths exactly as written") << "0,1" << std::optional<double>(0.1);
    QTest::newRow("fifteen digits and a decimal")
        << "12345678901234,5" << std::optional<double>(12345678901234.5);
    QTest::newRow("more digits than a double keeps")
        << "12345678901234567" << std::optional<double>(12345678901234567.0);
    QTest::newRow("empty is no number") << "" << std::optional<double>();
    QTest::newRow("blanks are no number") << "  " << std::optional<double>();
    QTest::newRow("letter") << "x" << std::optional<double>();
    QTest::newRow("number then letter") << "12a" << std::optional<double>();
    QTest::newRow("two separators") << "1,2,3" << std::optional<double>();
    QTest::newRow("both separators") << "1.2,3" << std::optional<double>();
}

void ConversionsTest::textToNumber() {
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(::textToNumber(text), expected);
}

void ConversionsTest::int16Conversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("error");

    QTest::newRow("plain") << "3" << 3 << 0;
    QTest::newRow("half rounds to even") << "2,5" << 2 << 0;
    QTest::newRow("other half rounds to even") << "3,5" << 4 << 0;
    QTest::newRow("lowest") << "-32768" << -32768 << 0;
    QTest::newRow("highest") << "32767" << 32767 << 0;
    QTest::newRow("beyond 16 bits") << "70000" << 0 << 6;
    QTest::newRow("just beyond") << "32768" << 0 << 6;
    QTest::newRow("no number") << "tre" << 0 << 13;
}

void ConversionsTest::int16Conversion() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(int, error);
    try {
        QCOMPARE(int(toInt16(text)), expected);
        QCOMPARE(0, error);
    } catch (const RunTimeError& failure) {
        QCOMPARE(failure.number(), error);
    }
}

void ConversionsTest::decodesUtf8AndWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("UTF-8") << QByteArray("L\xc3\xa4nsm\xc3\xa4sterskap") << QStringLiteral("Länsmästerskap");
    QTest::newRow("Windows-1252") << QByteArray("L\xe4nsm\xe4sterskap") << QStringLiteral("Länsmästerskap");
    QTest::newRow("Windows-1252 euro and quotes") << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”");
    QTest::newRow("UTF-8 cut inside its last letter")
        << QByteArray("L\xc3\xa4nsm\xc3") << QStringLiteral("Länsm");
    QTest::newRow("plain ASCII") << QByteArray("1|Skytt|K|D\r\n") << QStringLiteral("1|Skytt|K|D\r\n");
    QTest::newRow("a UTF-8 header and one Windows-1252 lane, each read as it is")
        << QByteArray("L\xc3\xa4nsm\xc3\xa4sterskap|Sport\r\n1|\xc5sa|Sk\xf6ldinge\r\n2|\xc3\x85sa|"
                      "V\xc3\xa4ster\xc3\xa5s\r\n")
        << QStringLiteral("Länsmästerskap|Sport\r\n1|Åsa|Sköldinge\r\n2|Åsa|Västerås\r\n");
    QTest::newRow("a Windows-1252 line that ends in a UTF-8 lead byte is Windows-1252")
        << QByteArray("1|Bj\xf6rk \xc3\r\n2|\xc3\x85sa\r\n") << QStringLiteral("1|Björk Ã\r\n2|Åsa\r\n");
    QTest::newRow("after a Windows-1252 line, a UTF-8 letter cut at the end is left out")
        << QByteArray("1|Sk\xf6ldinge\r\n2|L\xc3\xa4nsm\xc3") << QStringLiteral("1|Sköldinge\r\n2|Länsm");
    QTest::newRow("a Windows-1252 rest after the last line end is Windows-1252")
        << QByteArray("1|\xc3\x85sa\r\n2|Sk\xf6l") << QStringLiteral("1|Åsa\r\n2|Sköl");
}

void ConversionsTest::decodesUtf8AndWindows1252() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decodeText(bytes), expected);
}

void ConversionsTest::windows1252RoundTrip() {
    const QString text = QStringLiteral("Åsa Öberg, Sköldinge – 100 € ”");
    QCOMPARE(fromWindows1252(toWindows1252(text)), text);
    QCOMPARE(toWindows1252(QStringLiteral("Ω")), QByteArray("?"));
}

QTEST_GUILESS_MAIN(ConversionsTest)
#include "test_conversions.moc"
