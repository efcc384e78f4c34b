// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/system_information.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace sysinfo;

namespace {

// Takes note of what would have been started, instead of starting it.
struct RecordingStarter {
    bool succeeds = true;
    QStringList programs;
    QList<QStringList> arguments;

    ProgramStarter starter() {
        return [this](const QString& program, const QStringList& args) {
            programs.append(program);
            arguments.append(args);
            return succeeds;
        };
    }
};

// A file in folder, executable or not.
bool makeFile(const QString& folder, const QString& name, bool executable) {
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

} // namespace

class TestSystemInformation : public QObject {
    Q_OBJECT

private slots:
    void nothingFoundGivesNoValueAndStartsNothing();
    void firstToolFoundIsStartedDetached_data();
    void firstToolFoundIsStartedDetached();
    void sharedToolsLocationNeedsMsinfo32_data();
    void sharedToolsLocationNeedsMsinfo32();
    void failedStartIsReported();
    void programThatIsGoneIsNotStarted();
    void lookUpOfOtherValues_data();
    void lookUpOfOtherValues();
};

void TestSystemInformation::nothingFoundGivesNoValueAndStartsNothing() {
    QTemporaryDir emptyPath;
    QVERIFY(emptyPath.isValid());
    const Registry registry = systemInformationRegistry(knownSystemInformationTools(), {emptyPath.path()});

    QString keyVal = QStringLiteral("left from before");
    QVERIFY(!registry.GetKeyValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, keyVal));
    QCOMPARE(keyVal, QString());
    keyVal = QStringLiteral("left from before");
    QVERIFY(
        !registry.GetKeyValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue, keyVal));
    QCOMPARE(keyVal, QString());

    RecordingStarter recorder;
    QVERIFY(!StartSysInfo(registry, recorder.starter()));
    QVERIFY(recorder.programs.isEmpty());
}

void TestSystemInformation::firstToolFoundIsStartedDetached_data() {
    // A search path of two folders; "notRunnable" lie in the first one without the right to run.
    QTest::addColumn<QStringList>("inFirst");
    QTest::addColumn<QStringList>("inSecond");
    QTest::addColumn<QStringList>("notRunnable");
    QTest::addColumn<QString>("started"); // "1/name" or "2/name"
    QTest::addColumn<QStringList>("arguments");

    const QStringList none;
    QTest::newRow("the only one") << QStringList{QStringLiteral("xfce4-about")} << none << none
                                  << QStringLiteral("1/xfce4-about") << none;
    QTest::newRow("the better of two, whatever the order of the folders")
        << QStringList{QStringLiteral("kinfocenter")} << QStringList{QStringLiteral("hardinfo")} << none
        << QStringLiteral("2/hardinfo") << none;
    QTest::newRow("the same tool in both folders: the first folder's")
        << QStringList{QStringLiteral("hardinfo")} << QStringList{QStringLiteral("hardinfo")} << none
        << QStringLiteral("1/hardinfo") << none;
    QTest::newRow("a file that cannot be run is passed over")
        << QStringList{QStringLiteral("cpu-x")} << none << QStringList{QStringLiteral("hardinfo2")}
        << QStringLiteral("1/cpu-x") << none;
    QTest::newRow("started with its arguments")
        << QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("lshw-gtk")} << none << none
        << QStringLiteral("1/gnome-control-center") << QStringList{QStringLiteral("info-overview")};
}

void TestSystemInformation::firstToolFoundIsStartedDetached() {
    QFETCH(QStringList, inFirst);
    QFETCH(QStringList, inSecond);
    QFETCH(QStringList, notRunnable);
    QFETCH(QString, started);
    QFETCH(QStringList, arguments);

    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    for (const QString& name : inFirst)
        QVERIFY(makeFile(first.path(), name, true));
    for (const QString& name : inSecond)
        QVERIFY(makeFile(second.path(), name, true));
    for (const QString& name : notRunnable)
        QVERIFY(makeFile(first.path(), name, false));
    const QString startedFolder = started.startsWith(QLatin1Char('1')) ? first.path() : second.path();
    const QString startedPath = QDir(startedFolder).filePath(started.mid(2));

    const Registry registry =
        systemInformationRegistry(knownSystemInformationTools(), {first.path(), second.path()});

    QString keyVal;
    QVERIFY(registry.GetKeyValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, keyVal));
    QCOMPARE(keyVal, startedPath);
    QVERIFY(
        registry.GetKeyValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue, keyVal));
    QCOMPARE(keyVal, startedFolder);

    RecordingStarter recorder;
    QVERIFY(StartSysInfo(registry, recorder.starter()));
    QCOMPARE(recorder.programs, QStringList{startedPath});
    QCOMPARE(recorder.arguments.value(0), arguments);
}

void TestSystemInformation::sharedToolsLocationNeedsMsinfo32_data() {
    // Only the second value is in the registry; its folder holds these files.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("started");

    QTest::newRow("folder without MSINFO32.EXE") << QStringList{QStringLiteral("hardinfo")} << QString();
    QTest::newRow("MSINFO32.EXE there")
        << QStringList{QStringLiteral("MSINFO32.EXE")} << QStringLiteral("MSINFO32.EXE");
    QTest::newRow("msinfo32.exe in lower case")
        << QStringList{QStringLiteral("msinfo32.exe")} << QStringLiteral("msinfo32.exe");
    QTest::newRow("a folder called MSINFO32.EXE")
        << QStringList{QStringLiteral("MSINFO32.EXE/")} << QString();
}

void TestSystemInformation::sharedToolsLocationNeedsMsinfo32() {
    QFETCH(QStringList, files);
    QFETCH(QString, started);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& file : files) {
        if (file.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(folder.path()).mkdir(file.chopped(1)));
        else
            QVERIFY(makeFile(folder.path(), file, true));
    }
    Registry registry;
    registry.setValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue, folder.path());

    RecordingStarter recorder;
    QCOMPARE(StartSysInfo(registry, recorder.starter()), !started.isEmpty());
    if (started.isEmpty()) {
        QVERIFY(recorder.programs.isEmpty());
    } else {
        QCOMPARE(recorder.programs, QStringList{QDir(folder.path()).filePath(started)});
        QCOMPARE(recorder.arguments.value(0), QStringList());
    }
}

void TestSystemInformation::failedStartIsReported() {
    Registry registry;
    registry.setValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, QStringLiteral("/usr/bin/hardinfo"));
    RecordingStarter recorder;
    recorder.succeeds = false;

    QVERIFY(!StartSysInfo(registry, recorder.starter()));
    QCOMPARE(recorder.programs, QStringList{QStringLiteral("/usr/bin/hardinfo")});
}

void TestSystemInformation::programThatIsGoneIsNotStarted() {
    // The real starter: a program removed after the look-up cannot start, and that is told.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Registry registry;
    registry.setValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue,
                      folder.filePath(QStringLiteral("hardinfo")));

    QVERIFY(!StartSysInfo(registry));
}

void TestSystemInformation::lookUpOfOtherValues_data() {
    QTest::addColumn<qint32>("root");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");

    QTest::newRow("the value as the program asks for it")
        << HKEY_LOCAL_MACHINE << MsinfoKey << MsinfoPathValue << true;
    QTest::newRow("key and value name in other case")
        << HKEY_LOCAL_MACHINE << QStringLiteral("software\\microsoft\\shared tools\\msinfo")
        << QStringLiteral("Path") << true;
    QTest::newRow("other root") << HKEY_CURRENT_USER << MsinfoKey << MsinfoPathValue << false;
    QTest::newRow("unknown key") << HKEY_LOCAL_MACHINE << QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools")
                                 << MsinfoPathValue << false;
    QTest::newRow("unknown value") << HKEY_LOCAL_MACHINE << MsinfoKey << QStringLiteral("PATHS") << false;
    QTest::newRow("value of the other key")
        << HKEY_LOCAL_MACHINE << MsinfoKey << SharedToolsLocationValue << false;
}

void TestSystemInformation::lookUpOfOtherValues() {
    QFETCH(qint32, root);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, found);

    Registry registry;
    registry.setValue(HKEY_LOCAL_MACHINE, MsinfoKey, MsinfoPathValue, QStringLiteral("/usr/bin/hardinfo"));
    registry.setValue(HKEY_LOCAL_MACHINE, SharedToolsLocationKey, SharedToolsLocationValue,
                      QStringLiteral("/usr/bin"));

    QString keyVal = QStringLiteral("left from before");
    QCOMPARE(registry.GetKeyValue(root, key, name, keyVal), found);
    QCOMPARE(keyVal, found ? QStringLiteral("/usr/bin/hardinfo") : QString());
}

QTEST_GUILESS_MAIN(TestSystemInformation)
#include "test_system_information.moc"
