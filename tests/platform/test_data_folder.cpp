// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/data_folder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Where the program finds its help and pictures, in the layouts it is run from.
class TestDataFolder : public QObject {
    Q_OBJECT

private slots:
    void findsHelpAndPictures_data();
    void findsHelpAndPictures();
};

void TestDataFolder::findsHelpAndPictures_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("build tree: beside the program")
        << QStringList{"build/bin/Hjälp", "build/bin/Grafik/Ikoner"} << "build/bin"
        << "build/bin";
    QTest::newRow("installed: under share beside bin")
        << QStringList{"usr/share/kvalvy/Hjälp", "usr/share/kvalvy/Grafik/bilder"} << "usr/bin"
        << "usr/share/kvalvy";
    QTest::newRow("beside the program wins over share")
        << QStringList{"usr/bin/Grafik", "usr/share/kvalvy/Hjälp", "usr/share/kvalvy/Grafik"} << "usr/bin"
        << "usr/bin";
    QTest::newRow("pictures alone beside the program")
        << QStringList{"opt/kvalvy/Grafik", "opt/share/kvalvy/Hjälp"} << "opt/kvalvy"
        << "opt/kvalvy";
    QTest::newRow("help alone under share") << QStringList{"usr/share/kvalvy/Hjälp"} << "usr/bin"
                                            << "usr/share/kvalvy";
    QTest::newRow("names in another case under share")
        << QStringList{"usr/share/kvalvy/hjälp", "usr/share/kvalvy/grafik"} << "usr/bin"
        << "usr/share/kvalvy";
    QTest::newRow("empty share folder keeps the program folder")
        << QStringList{"usr/share/kvalvy/Annat"} << "usr/bin"
        << "usr/bin";
    QTest::newRow("nothing anywhere keeps the program folder") << QStringList{} << "usr/bin"
                                                               << "usr/bin";
}

void TestDataFolder::findsHelpAndPictures() {
    QFETCH(QStringList, folders);
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir base(root.path());
    QVERIFY(base.mkpath(programFolder));
    for (const QString& folder : folders) {
        QVERIFY(base.mkpath(folder));
    }
    QCOMPARE(dataFolder(base.filePath(programFolder)), base.filePath(expected));
}

QTEST_GUILESS_MAIN(TestDataFolder)
#include "test_data_folder.moc"
