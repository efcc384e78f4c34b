// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/path_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A program folder as it is installed, with names in the case the installer gave them.
class TestPathLookup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void resolvesWithoutRegardToCase_data();
    void resolvesWithoutRegardToCase();
    void emptyPathStaysEmpty();

private:
    void makeFile(const QString& relativePath);

    QTemporaryDir m_folder;
};

void TestPathLookup::makeFile(const QString& relativePath) {
    const QString path = m_folder.filePath(relativePath);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestPathLookup::initTestCase() {
    QVERIFY(m_folder.isValid());
    makeFile(QStringLiteral("Grafik/Ikoner/Kvalvy.ico"));
    makeFile(QStringLiteral("Grafik/Ikoner/Skärm.ico"));
    makeFile(QStringLiteral("Grafik/bilder/Logo.gif"));
    makeFile(QStringLiteral("Hjälp/Kvalvy.html"));
    // An "ä" written as "a" and a combining diaeresis, as some archivers store it.
    makeFile(QStringLiteral("Ba\u0308nor/lista.txt"));
    // Two folders whose names differ only in case.
    makeFile(QStringLiteral("Data/stor.txt"));
    makeFile(QStringLiteral("data/liten.txt"));
}

void TestPathLookup::resolvesWithoutRegardToCase_data() {
    // Paths below the program folder: as the program writes them, and as found on disk.
    QTest::addColumn<QString>("asWritten");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact names") << "Grafik/bilder/Logo.gif"
                                 << "Grafik/bilder/Logo.gif";
    QTest::newRow("folder in other case") << "grafik/bilder/Logo.gif"
                                          << "Grafik/bilder/Logo.gif";
    QTest::newRow("every component in other case") << "GRAFIK/IKONER/kvalvy.ICO"
                                                   << "Grafik/Ikoner/Kvalvy.ico";
    QTest::newRow("backslashes") << "grafik\\bilder\\Logo.gif"
                                 << "Grafik/bilder/Logo.gif";
    QTest::newRow("backslashes and slashes mixed") << "Grafik\\Ikoner/kvalvy.ico"
                                                   << "Grafik/Ikoner/Kvalvy.ico";
    QTest::newRow("doubled separators") << "Grafik\\\\Ikoner//Kvalvy.ico"
                                        << "Grafik/Ikoner/Kvalvy.ico";
    QTest::newRow("Swedish letter, lower case written") << "grafik/ikoner/skärm.ico"
                                                        << "Grafik/Ikoner/Skärm.ico";
    QTest::newRow("Swedish letter, upper case written") << "HJÄLP/KVALVY.HTML"
                                                        << "Hjälp/Kvalvy.html";
    QTest::newRow("decomposed letter on disk") << "bänor/Lista.txt"
                                               << "Ba\u0308nor/lista.txt";
    QTest::newRow("missing file keeps its name") << "grafik/bilder/Saknas.GIF"
                                                 << "Grafik/bilder/Saknas.GIF";
    QTest::newRow("missing folder keeps the whole tail") << "grafik/Saknas/logo.gif"
                                                         << "Grafik/Saknas/logo.gif";
    QTest::newRow("exact name preferred over other case") << "data/liten.txt"
                                                          << "data/liten.txt";
    QTest::newRow("several in other case: first in sorted order") << "DATA/stor.txt"
                                                                  << "Data/stor.txt";
    QTest::newRow("folder only, trailing separator kept") << "grafik\\ikoner\\"
                                                          << "Grafik/Ikoner/";
}

void TestPathLookup::resolvesWithoutRegardToCase() {
    QFETCH(QString, asWritten);
    QFETCH(QString, expected);

    QCOMPARE(resolvePathIgnoringCase(m_folder.path() + QLatin1Char('/') + asWritten),
             m_folder.path() + QLatin1Char('/') + expected);
}

void TestPathLookup::emptyPathStaysEmpty() {
    QCOMPARE(resolvePathIgnoringCase(QString()), QString());
}

QTEST_GUILESS_MAIN(TestPathLookup)
#include "test_path_lookup.moc"
