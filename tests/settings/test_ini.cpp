// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/profile_strings.h"
#include "platform/run_time_error.h"
#include "settings/cls_ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// What lies at the INI file's path before a case runs.
struct IniFile {
    enum class Kind { Missing, Folder, Bytes };
    Kind kind = Kind::Missing;
    QByteArray bytes;
};
using IniAction = std::function<void(const clsIni&)>;

Q_DECLARE_METATYPE(IniFile)
Q_DECLARE_METATYPE(IniAction)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
Q_DECLARE_METATYPE(std::optional<QStringList>)

// Failure messages show what an optional holds.
namespace QTest {
template <> char* toString(const std::optional<QByteArray>& bytes) {
    return bytes ? QTest::toString(*bytes) : qstrdup("no file");
}
template <> char* toString(const std::optional<QStringList>& list) {
    return list ? QTest::toString(*list) : qstrdup("no value");
}
} // namespace QTest

namespace {

// The exit code of a helper process that the interruption stopped in the middle of its write.
constexpr int kCrashedMidWrite = 86;
const char* const kCrashArgument = "--crash-mid-write";

const QByteArray kThreeSettings = "[Teckensnitt]\r\nStorlek=12\r\n\r\n"
                                  "[Tider]\r\nSkjutlagslista=30\r\n\r\n"
                                  "[Server]\r\nRemoteDatornamn=kvalnet\r\n";
const QByteArray kThreeSettingsAt45 = "[Teckensnitt]\r\nStorlek=12\r\n\r\n"
                                      "[Tider]\r\nSkjutlagslista=45\r\n\r\n"
                                      "[Server]\r\nRemoteDatornamn=kvalnet\r\n";

IniFile noFile() {
    return {};
}
IniFile folderInstead() {
    return {IniFile::Kind::Folder, {}};
}
IniFile fileOf(const QByteArray& bytes) {
    return {IniFile::Kind::Bytes, bytes};
}

QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(KVALVY_INI_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("fixture missing");
    }
    return file.readAll();
}

std::optional<QByteArray> bytesAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write the test file");
    }
}

void prepare(const QString& path, const IniFile& state) {
    if (state.kind == IniFile::Kind::Folder) {
        QDir().mkpath(path);
    } else if (state.kind == IniFile::Kind::Bytes) {
        put(path, state.bytes);
    }
}

QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The error number that action raised, 0 when it raised none.
int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return 0;
}

QByteArray linesOf(const QByteArray& line, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += line;
    }
    return bytes;
}

// Run as a helper process: one write that dies between writing its new content and replacing the
// INI file, as a crash or power cut at the worst moment would.
int crashMidWrite(const QString& path) {
    clsIni ini;
    ini.setPath(path);
    const ProfileWriteInterruption crash([]() -> bool { std::_Exit(kCrashedMidWrite); });
    ini.WriteKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s);
    return EXIT_FAILURE;
}

} // namespace

class TestIni : public QObject {
    Q_OBJECT

private slots:
    void init();

    void readsDefaultsWithoutFile_data();
    void readsDefaultsWithoutFile();
    void firstConfirmationWritesThreeSections_data();
    void firstConfirmationWritesThreeSections();
    void readsValues_data();
    void readsValues();
    void readsHandEditedFile_data();
    void readsHandEditedFile();
    void eachLineKeepsItsEncoding();
    void writesFile_data();
    void writesFile();
    void deletedSettingReadsDefault_data();
    void deletedSettingReadsDefault();
    void writeWithoutFolderChangesNothing_data();
    void writeWithoutFolderChangesNothing();
    void interruptedWriteLeavesFileWhole_data();
    void interruptedWriteLeavesFileWhole();
    void crashedWriteLeavesFileWhole();

    void listsSections_data();
    void listsSections();
    void listsSectionKeys_data();
    void listsSectionKeys();
    void listCounterOverflows_data();
    void listCounterOverflows();

private:
    [[nodiscard]] QString iniPath() const { return m_dir->filePath(u"Kvalvy.ini"_s); }
    [[nodiscard]] clsIni ini() const {
        clsIni store;
        store.setPath(iniPath());
        return store;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIni::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestIni::readsDefaultsWithoutFile_data() {
    QTest::addColumn<IniFile>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");

    QTest::newRow("no file: Skjutlagslista is 30")
        << noFile() << u"Tider"_s << u"Skjutlagslista"_s << u"30"_s;
    QTest::newRow("no file: RemoteDatornamn is empty")
        << noFile() << u"Server"_s << u"RemoteDatornamn"_s << QString();
    QTest::newRow("no file: Storlek is 12") << noFile() << u"Teckensnitt"_s << u"Storlek"_s << u"12"_s;
    QTest::newRow("empty file: Storlek is 12") << fileOf("") << u"Teckensnitt"_s << u"Storlek"_s << u"12"_s;
    QTest::newRow("a folder at the path: Storlek is 12")
        << folderInstead() << u"Teckensnitt"_s << u"Storlek"_s << u"12"_s;
}

void TestIni::readsDefaultsWithoutFile() {
    QFETCH(IniFile, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    prepare(iniPath(), file);

    QCOMPARE(ini().GetKeyValue(section, key, defaultValue), defaultValue);
}

void TestIni::firstConfirmationWritesThreeSections_data() {
    QTest::addColumn<QString>("storlek");
    QTest::addColumn<QString>("sekunder");
    QTest::addColumn<QString>("datornamn");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("datornamnReadBack");

    QTest::newRow("the defaults confirmed with a name")
        << u"12"_s << u"30"_s << u"kvalnet"_s << kThreeSettings << u"kvalnet"_s;
    QTest::newRow("a name with blanks around it is stored with its blanks")
        << u"10"_s << u"45"_s << u" 192.168.1.20 "_s
        << QByteArray("[Teckensnitt]\r\nStorlek=10\r\n\r\n[Tider]\r\nSkjutlagslista=45\r\n\r\n"
                      "[Server]\r\nRemoteDatornamn= 192.168.1.20 \r\n")
        << u"192.168.1.20"_s;
    QTest::newRow("a name with Swedish letters is stored in UTF-8")
        << u"12"_s << u"30"_s << u"Skjuthallen-Östra"_s
        << QByteArray("[Teckensnitt]\r\nStorlek=12\r\n\r\n[Tider]\r\nSkjutlagslista=30\r\n\r\n"
                      "[Server]\r\nRemoteDatornamn=Skjuthallen-\xc3\x96stra\r\n")
        << u"Skjuthallen-Östra"_s;
}

// The file the settings window's first confirmation makes, and that the list operations can read
// back section by section.
void TestIni::firstConfirmationWritesThreeSections() {
    QFETCH(QString, storlek);
    QFETCH(QString, sekunder);
    QFETCH(QString, datornamn);
    QFETCH(QByteArray, expected);
    QFETCH(QString, datornamnReadBack);
    const clsIni store = ini();

    store.WriteKey(u"Teckensnitt"_s, u"Storlek"_s, storlek);
    store.WriteKey(u"Tider"_s, u"Skjutlagslista"_s, sekunder);
    store.WriteKey(u"Server"_s, u"RemoteDatornamn"_s, datornamn);

    QCOMPARE(bytesAt(iniPath()), expected);
    QCOMPARE(store.GetKeyValue(u"Server"_s, u"RemoteDatornamn"_s, QString()), datornamnReadBack);
    QCOMPARE(store.GetSections(), QStringList({u"Teckensnitt"_s, u"Tider"_s, u"Server"_s}));
    QCOMPARE(store.GetSectionKeys(u"Teckensnitt"_s).rows[1], QStringList{storlek});
    QCOMPARE(store.GetSectionKeys(u"Tider"_s).rows[1], QStringList{sekunder});
    QCOMPARE(store.GetSectionKeys(u"Server"_s).rows[0], QStringList{u"RemoteDatornamn"_s});
}

void TestIni::readsValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    const QString a254(254, u'a');
    const QString b300(300, u'b');
    QTest::newRow("a key with nothing after = reads empty, not the default")
        << QByteArray("[Tider]\r\nSkjutlagslista=\r\n") << u"30"_s << QString();
    QTest::newRow("a missing key reads the default")
        << QByteArray("[Tider]\r\nAnnan=5\r\n") << u"30"_s << u"30"_s;
    QTest::newRow("a missing section reads the default")
        << QByteArray("[Server]\r\nSkjutlagslista=5\r\n") << u"30"_s << u"30"_s;
    QTest::newRow("a key under the next header is not in the section")
        << QByteArray("[Tider]\r\n[Server]\r\nSkjutlagslista=5\r\n") << u"30"_s << u"30"_s;
    QTest::newRow("a key before any header is in no section")
        << QByteArray("Skjutlagslista=5\r\n[Tider]\r\n") << u"30"_s << u"30"_s;
    QTest::newRow("the first of two lines of the key counts")
        << QByteArray("[Tider]\r\nSkjutlagslista=5\r\nSkjutlagslista=6\r\n") << u"30"_s << u"5"_s;
    QTest::newRow("names in another letter case match")
        << QByteArray("[TIDER]\r\nskjutlagsLISTA=45\r\n") << u"30"_s << u"45"_s;
    QTest::newRow("blanks around names and value are trimmed")
        << QByteArray("  [ Tider ]  \r\n\tSkjutlagslista  =  45 \t\r\n") << u"30"_s << u"45"_s;
    QTest::newRow("lines ended by LF alone read")
        << QByteArray("[Tider]\nSkjutlagslista=45\n") << u"30"_s << u"45"_s;
    QTest::newRow("a last line without line end reads")
        << QByteArray("[Tider]\r\nSkjutlagslista=45") << u"30"_s << u"45"_s;
    QTest::newRow("254 characters read whole")
        << QByteArray("[Tider]\r\nSkjutlagslista=" + a254.toUtf8()) << u"30"_s << a254;
    QTest::newRow("300 characters read as their first 254")
        << QByteArray("[Tider]\r\nSkjutlagslista=" + b300.toUtf8()) << u"30"_s << b300.left(254);
    QTest::newRow("a default of 300 characters reads as its first 254")
        << QByteArray("[Tider]\r\n") << b300 << b300.left(254);
    QTest::newRow("a character outside 16 bits at the cut is left out whole")
        << QByteArray("[Tider]\r\nSkjutlagslista=" + QString(253, u'c').toUtf8() + "\xf0\x9f\x8e\xaf")
        << u"30"_s << QString(253, u'c');
    QTest::newRow("a UTF-8 file reads as UTF-8")
        << QByteArray("[Tider]\r\nSkjutlagslista=V\xc3\xa4ster\xc3\xa5s\r\n") << u"30"_s << u"Västerås"_s;
    QTest::newRow("a UTF-8 file with a byte-order mark reads")
        << QByteArray("\xef\xbb\xbf[Tider]\r\nSkjutlagslista=45\r\n") << u"30"_s << u"45"_s;
}

void TestIni::readsValues() {
    QFETCH(QByteArray, file);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    put(iniPath(), file);

    QCOMPARE(ini().GetKeyValue(u"Tider"_s, u"Skjutlagslista"_s, defaultValue), expected);
}

void TestIni::readsHandEditedFile_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Storlek in a lower-case section") << u"Teckensnitt"_s << u"Storlek"_s << u"10"_s;
    QTest::newRow("Skjutlagslista in an upper-case section with blanks")
        << u"Tider"_s << u"Skjutlagslista"_s << u"45"_s;
    QTest::newRow("RemoteDatornamn with Ö in Windows-1252")
        << u"Server"_s << u"RemoteDatornamn"_s << u"Skjuthallen-Östra"_s;
    QTest::newRow("a key with ä and å in Windows-1252") << u"server"_s << u"ORT"_s << u"Västerås"_s;
}

// A file saved by hand in an 8-bit editor, with its own letter case, blanks and a comment.
void TestIni::readsHandEditedFile() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    put(iniPath(), fixture(u"hand_edited_windows1252.ini"_s));

    QCOMPARE(ini().GetKeyValue(section, key, u"?"_s), expected);
}

// A UTF-8 file with one comment line saved by an 8-bit editor: each line reads in its own
// encoding, and the confirmation's three writes change only their own lines.
void TestIni::eachLineKeepsItsEncoding() {
    const QByteArray before = fixture(u"utf8_with_windows1252_comment.ini"_s);
    put(iniPath(), before);
    QCOMPARE(ini().GetKeyValue(u"Server"_s, u"Klubb"_s, u"?"_s), u"Sköldinge"_s);
    QCOMPARE(readTextFileLines(iniPath()).value_or(QStringList()).value(0),
             u"; Hallens inställningar – ändra försiktigt"_s);

    ini().WriteKey(u"Teckensnitt"_s, u"Storlek"_s, u"12"_s);
    ini().WriteKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s);
    ini().WriteKey(u"Server"_s, u"RemoteDatornamn"_s, u"kvalnet"_s);

    QCOMPARE(bytesAt(iniPath()),
             std::optional<QByteArray>("; Hallens inst\xe4llningar \x96 \xe4ndra f\xf6rsiktigt\r\n"
                                       "[Tider]\r\nSkjutlagslista=45\r\n\r\n"
                                       "[Server]\r\nRemoteDatornamn=kvalnet\r\nKlubb=Sk\xc3\xb6ldinge\r\n"
                                       "\r\n[Teckensnitt]\r\nStorlek=12\r\n"));
    QCOMPARE(ini().GetKeyValue(u"Server"_s, u"Klubb"_s, u"?"_s), u"Sköldinge"_s);
}

void TestIni::writesFile_data() {
    QTest::addColumn<IniFile>("before");
    QTest::addColumn<IniAction>("action");
    QTest::addColumn<std::optional<QByteArray>>("after");

    const QByteArray twoSections =
        "[Tider]\r\nA=1\r\nSkjutlagslista=30\r\nB=2\r\n\r\n[Server]\r\nRemoteDatornamn=x\r\n";
    const auto writeKey = [](const QString& section, const QString& key, const QString& value) {
        return IniAction([=](const clsIni& ini) { ini.WriteKey(section, key, value); });
    };

    QTest::newRow("replacing a key keeps the other lines and their order")
        << fileOf(twoSections) << writeKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s)
        << std::optional<QByteArray>("[Tider]\r\nA=1\r\nSkjutlagslista=45\r\nB=2\r\n\r\n"
                                     "[Server]\r\nRemoteDatornamn=x\r\n");
    QTest::newRow("a new key goes after the section's last line, before its empty line")
        << fileOf(twoSections) << writeKey(u"Tider"_s, u"C"_s, u"3"_s)
        << std::optional<QByteArray>("[Tider]\r\nA=1\r\nSkjutlagslista=30\r\nB=2\r\nC=3\r\n\r\n"
                                     "[Server]\r\nRemoteDatornamn=x\r\n");
    QTest::newRow("a new section goes at the end after an empty line")
        << fileOf("[Tider]\r\nSkjutlagslista=30\r\n") << writeKey(u"Server"_s, u"RemoteDatornamn"_s, u"pc1"_s)
        << std::optional<QByteArray>(
               "[Tider]\r\nSkjutlagslista=30\r\n\r\n[Server]\r\nRemoteDatornamn=pc1\r\n");
    QTest::newRow("a key in another letter case is replaced, not added")
        << fileOf("[tider]\r\n  skjutlagslista = 30\r\n")
        << writeKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s)
        << std::optional<QByteArray>("[tider]\r\nSkjutlagslista=45\r\n");
    QTest::newRow("an empty value is written as an empty value")
        << noFile() << writeKey(u"Server"_s, u"RemoteDatornamn"_s, QString())
        << std::optional<QByteArray>("[Server]\r\nRemoteDatornamn=\r\n");
    QTest::newRow("a file with LF line ends keeps them; the line written ends with CR LF")
        << fileOf("[Tider]\nSkjutlagslista=30\nA=1\n") << writeKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s)
        << std::optional<QByteArray>("[Tider]\nSkjutlagslista=45\r\nA=1\n");
    QTest::newRow("a last line without its line end gets one when a line follows it")
        << fileOf("[Tider]\r\nA=1") << writeKey(u"Tider"_s, u"B"_s, u"2"_s)
        << std::optional<QByteArray>("[Tider]\r\nA=1\r\nB=2\r\n");
    QTest::newRow("a Windows-1252 file keeps its bytes but for the line written")
        << fileOf(fixture(u"hand_edited_windows1252.ini"_s))
        << writeKey(u"Tider"_s, u"Skjutlagslista"_s, u"60"_s)
        << std::optional<QByteArray>(
               "; Inst\xe4llningar f\xf6r Kvalvy, \xe4ndrade f\xf6r hand\r\n"
               "[teckensnitt]\r\nstorlek = 10\r\n\r\n[ TIDER ]\r\nSkjutlagslista=60\r\n\r\n"
               "[Server]\r\nRemoteDatornamn = Skjuthallen-\xd6stra\r\n"
               "Ort=V\xe4ster\xe5s\r\n");
    QTest::newRow("a value written again as it stands leaves the file's bytes alone")
        << fileOf(fixture(u"hand_edited_windows1252.ini"_s))
        << writeKey(u"Server"_s, u"RemoteDatornamn"_s, u"Skjuthallen-Östra"_s)
        << std::optional<QByteArray>(fixture(u"hand_edited_windows1252.ini"_s));
    QTest::newRow("a value holding a line break is not written")
        << fileOf(kThreeSettings) << writeKey(u"Server"_s, u"RemoteDatornamn"_s, u"pc\r\n[Tider]"_s)
        << std::optional<QByteArray>(kThreeSettings);
    QTest::newRow("DeleteKey removes the key's line")
        << fileOf(twoSections)
        << IniAction([](const clsIni& ini) { ini.DeleteKey(u"tider"_s, u"SKJUTLAGSLISTA"_s); })
        << std::optional<QByteArray>("[Tider]\r\nA=1\r\nB=2\r\n\r\n[Server]\r\nRemoteDatornamn=x\r\n");
    QTest::newRow("DeleteKey on a missing file makes no file")
        << noFile() << IniAction([](const clsIni& ini) { ini.DeleteKey(u"Tider"_s, u"Skjutlagslista"_s); })
        << std::optional<QByteArray>();
    QTest::newRow("DeleteSection removes the header and all its lines")
        << fileOf(kThreeSettings) << IniAction([](const clsIni& ini) { ini.DeleteSection(u"Tider"_s); })
        << std::optional<QByteArray>(
               "[Teckensnitt]\r\nStorlek=12\r\n\r\n[Server]\r\nRemoteDatornamn=kvalnet\r\n");
    QTest::newRow("DeleteSection removes every section of the name")
        << fileOf("[Tider]\r\nA=1\r\n\r\n[Server]\r\nB=2\r\n\r\n[TIDER]\r\nC=3\r\n")
        << IniAction([](const clsIni& ini) { ini.DeleteSection(u"Tider"_s); })
        << std::optional<QByteArray>("[Server]\r\nB=2\r\n\r\n");
    QTest::newRow("WriteSection empties an existing section")
        << fileOf(twoSections) << IniAction([](const clsIni& ini) { ini.WriteSection(u"Tider"_s); })
        << std::optional<QByteArray>("[Tider]\r\n\r\n[Server]\r\nRemoteDatornamn=x\r\n");
    QTest::newRow("WriteSection adds a missing section with no key lines")
        << fileOf("[Tider]\r\nSkjutlagslista=30\r\n")
        << IniAction([](const clsIni& ini) { ini.WriteSection(u"Server"_s); })
        << std::optional<QByteArray>("[Tider]\r\nSkjutlagslista=30\r\n\r\n[Server]\r\n");
    QTest::newRow("WriteSection makes a missing file")
        << noFile() << IniAction([](const clsIni& ini) { ini.WriteSection(u"Server"_s); })
        << std::optional<QByteArray>("[Server]\r\n");
}

void TestIni::writesFile() {
    QFETCH(IniFile, before);
    QFETCH(IniAction, action);
    QFETCH(std::optional<QByteArray>, after);
    prepare(iniPath(), before);

    action(ini());

    QCOMPARE(bytesAt(iniPath()), after);
}

void TestIni::deletedSettingReadsDefault_data() {
    QTest::addColumn<IniAction>("action");

    QTest::newRow("after DeleteKey") << IniAction(
        [](const clsIni& ini) { ini.DeleteKey(u"Tider"_s, u"Skjutlagslista"_s); });
    QTest::newRow("after DeleteSection")
        << IniAction([](const clsIni& ini) { ini.DeleteSection(u"Tider"_s); });
    QTest::newRow("after WriteSection") << IniAction([](const clsIni& ini) { ini.WriteSection(u"Tider"_s); });
}

void TestIni::deletedSettingReadsDefault() {
    QFETCH(IniAction, action);
    put(iniPath(), kThreeSettings);
    const clsIni store = ini();

    action(store);

    QCOMPARE(store.GetKeyValue(u"Tider"_s, u"Skjutlagslista"_s, u"default"_s), u"default"_s);
    QCOMPARE(store.GetKeyValue(u"Teckensnitt"_s, u"Storlek"_s, u"default"_s), u"12"_s);
}

void TestIni::writeWithoutFolderChangesNothing_data() {
    QTest::addColumn<IniAction>("action");

    QTest::newRow("WriteKey") << IniAction(
        [](const clsIni& ini) { ini.WriteKey(u"Tider"_s, u"A"_s, u"1"_s); });
    QTest::newRow("DeleteKey") << IniAction([](const clsIni& ini) { ini.DeleteKey(u"Tider"_s, u"A"_s); });
    QTest::newRow("DeleteSection") << IniAction([](const clsIni& ini) { ini.DeleteSection(u"Tider"_s); });
    QTest::newRow("WriteSection") << IniAction([](const clsIni& ini) { ini.WriteSection(u"Tider"_s); });
}

// The data folder that start-up could not make: nothing is stored, nothing is reported.
void TestIni::writeWithoutFolderChangesNothing() {
    QFETCH(IniAction, action);
    const QString folder = m_dir->filePath(u"Kvalvy"_s);
    clsIni store;
    store.setPath(folder + u"/Kvalvy.ini"_s);

    QVERIFY_THROWS_NO_EXCEPTION(action(store));

    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(entriesOf(m_dir->path()), QStringList());
    QCOMPARE(store.GetKeyValue(u"Tider"_s, u"A"_s, u"30"_s), u"30"_s);
}

void TestIni::interruptedWriteLeavesFileWhole_data() {
    QTest::addColumn<IniAction>("action");
    QTest::addColumn<QByteArray>("completed");

    QTest::newRow("WriteKey") << IniAction([](const clsIni& ini) {
        ini.WriteKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s);
    }) << kThreeSettingsAt45;
    QTest::newRow("DeleteKey") << IniAction([](const clsIni& ini) {
        ini.DeleteKey(u"Server"_s, u"RemoteDatornamn"_s);
    }) << QByteArray("[Teckensnitt]\r\nStorlek=12\r\n\r\n[Tider]\r\nSkjutlagslista=30\r\n\r\n[Server]\r\n");
    QTest::newRow("DeleteSection") << IniAction(
                                          [](const clsIni& ini) { ini.DeleteSection(u"Teckensnitt"_s); })
                                   << QByteArray("[Tider]\r\nSkjutlagslista=30\r\n\r\n"
                                                 "[Server]\r\nRemoteDatornamn=kvalnet\r\n");
    QTest::newRow("WriteSection") << IniAction([](const clsIni& ini) { ini.WriteSection(u"Tider"_s); })
                                  << QByteArray("[Teckensnitt]\r\nStorlek=12\r\n\r\n[Tider]\r\n\r\n"
                                                "[Server]\r\nRemoteDatornamn=kvalnet\r\n");
}

// Up to the moment the new file replaces it, the INI file holds the old settings whole; a write
// stopped there leaves them so, and the next write goes through.
void TestIni::interruptedWriteLeavesFileWhole() {
    QFETCH(IniAction, action);
    QFETCH(QByteArray, completed);
    put(iniPath(), kThreeSettings);
    const clsIni store = ini();
    int interruptions = 0;
    std::optional<QByteArray> onDiskWhenInterrupted;
    {
        const ProfileWriteInterruption interruption([&] {
            ++interruptions;
            onDiskWhenInterrupted = bytesAt(iniPath());
            return false;
        });
        action(store);
    }

    QCOMPARE(interruptions, 1);
    QCOMPARE(onDiskWhenInterrupted, kThreeSettings);
    QCOMPARE(bytesAt(iniPath()), kThreeSettings);
    QCOMPARE(entriesOf(m_dir->path()), QStringList{u"Kvalvy.ini"_s});

    action(store);
    QCOMPARE(bytesAt(iniPath()), completed);
}

// A process that really dies in the middle of its write, beside the temporary file that an
// earlier crash left on a system that names its temporary files.
void TestIni::crashedWriteLeavesFileWhole() {
    put(iniPath(), kThreeSettings);
    const QString strayPath = iniPath() + u".Ab12Cd"_s;
    put(strayPath, "[Teckensnitt]\r\nStor");
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kCrashArgument), iniPath()});
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitCode(), kCrashedMidWrite);

    const clsIni store = ini();
    QCOMPARE(bytesAt(iniPath()), kThreeSettings);
    QCOMPARE(store.GetKeyValue(u"Teckensnitt"_s, u"Storlek"_s, u"?"_s), u"12"_s);
    QCOMPARE(store.GetSections(), QStringList({u"Teckensnitt"_s, u"Tider"_s, u"Server"_s}));

    store.WriteKey(u"Tider"_s, u"Skjutlagslista"_s, u"45"_s);
    QCOMPARE(bytesAt(iniPath()), kThreeSettingsAt45);
}

void TestIni::listsSections_data() {
    QTest::addColumn<IniFile>("file");
    QTest::addColumn<std::optional<QStringList>>("expected");
    QTest::addColumn<int>("error");

    const auto names = [](const QStringList& list) {
        return std::optional<QStringList>(list);
    };
    QTest::newRow("a file whose only header is [] gives no value")
        << fileOf("[]\r\nA=1\r\n") << std::optional<QStringList>() << 0;
    QTest::newRow("three headers in the order of the file")
        << fileOf(kThreeSettings) << names({u"Teckensnitt"_s, u"Tider"_s, u"Server"_s}) << 0;
    QTest::newRow("one header gives a list of one") << fileOf("[Tider]\r\n") << names({u"Tider"_s}) << 0;
    QTest::newRow("[] among other headers stays in the list")
        << fileOf("[]\r\n[Tider]\r\n") << names({QString(), u"Tider"_s}) << 0;
    QTest::newRow("the last character goes whatever it is")
        << fileOf("[Tider] ; tider\r\n[Server\r\n") << names({u"Tider] ; tide"_s, u"Serve"_s}) << 0;
    QTest::newRow("a header counts only with [ first on its line")
        << fileOf(" [Tider]\r\nA=[x]\r\n[Server]\r\n") << names({u"Server"_s}) << 0;
    QTest::newRow("a name that occurs twice is listed twice")
        << fileOf("[Tider]\r\n[Tider]\r\n") << names({u"Tider"_s, u"Tider"_s}) << 0;
    QTest::newRow("a hand-edited file keeps the names as written")
        << fileOf(fixture(u"hand_edited_windows1252.ini"_s))
        << names({u"teckensnitt"_s, u" TIDER "_s, u"Server"_s}) << 0;
    QTest::newRow("a missing file fails with 53")
        << noFile() << std::optional<QStringList>() << IniErrorNumber::FileNotFound;
    QTest::newRow("a folder at the path fails with 75")
        << folderInstead() << std::optional<QStringList>() << IniErrorNumber::PathFileAccess;
    QTest::newRow("no header fails with 9")
        << fileOf("Storlek=12\r\n") << std::optional<QStringList>() << ErrorNumber::SubscriptOutOfRange;
    QTest::newRow("an empty file fails with 9")
        << fileOf("") << std::optional<QStringList>() << ErrorNumber::SubscriptOutOfRange;
    QTest::newRow("[ alone fails with 5") << fileOf("[Tider]\r\n[\r\n[Server]\r\n")
                                          << std::optional<QStringList>() << IniErrorNumber::InvalidCall;
}

void TestIni::listsSections() {
    QFETCH(IniFile, file);
    QFETCH(std::optional<QStringList>, expected);
    QFETCH(int, error);
    prepare(iniPath(), file);
    std::optional<QStringList> sections;

    QCOMPARE(errorOf([&] { sections = ini().GetSections(); }), error);
    QCOMPARE(sections, expected);
}

void TestIni::listsSectionKeys_data() {
    QTest::addColumn<IniFile>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("error");

    const QStringList none;
    QTest::newRow("Skjutlagslista = 30 then an empty line gives one trimmed pair")
        << fileOf("[Tider]\r\nSkjutlagslista = 30\r\n\r\n[Server]\r\nRemoteDatornamn=x\r\n") << u"Tider"_s
        << QStringList{u"Skjutlagslista"_s} << QStringList{u"30"_s} << 0;
    QTest::newRow("the end of the file ends the section")
        << fileOf("[Server]\r\nRemoteDatornamn=  pc1\r\n Port =34587 ") << u"Server"_s
        << QStringList{u"RemoteDatornamn"_s, u"Port"_s} << QStringList{u"pc1"_s, u"34587"_s} << 0;
    QTest::newRow("the value is everything after the first =")
        << fileOf("[Server]\r\nA=b=c\r\nB=\r\n") << u"Server"_s << QStringList{u"A"_s, u"B"_s}
        << QStringList{u"b=c"_s, QString()} << 0;
    QTest::newRow("only spaces are trimmed, tabs stay")
        << fileOf("[Server]\r\n\tA\t= 1\t\r\n") << u"Server"_s << QStringList{u"\tA\t"_s}
        << QStringList{u"1\t"_s} << 0;
    QTest::newRow("the section matches in its exact letter case only")
        << fileOf("[tider]\r\nA=1\r\n\r\n[Tider]\r\nB=2\r\n") << u"Tider"_s << QStringList{u"B"_s}
        << QStringList{u"2"_s} << 0;
    QTest::newRow("a later section of the same name is not read")
        << fileOf("[Tider]\r\nA=1\r\n\r\n[Tider]\r\nB=2\r\n") << u"Tider"_s << QStringList{u"A"_s}
        << QStringList{u"1"_s} << 0;
    QTest::newRow("a hand-edited Windows-1252 section reads")
        << fileOf(fixture(u"hand_edited_windows1252.ini"_s)) << u"Server"_s
        << QStringList{u"RemoteDatornamn"_s, u"Ort"_s} << QStringList{u"Skjuthallen-Östra"_s, u"Västerås"_s}
        << 0;
    QTest::newRow("the next header straight after the section fails on that line with 5")
        << fileOf("[Tider]\r\nSkjutlagslista=30\r\n[Server]\r\nRemoteDatornamn=x\r\n") << u"Tider"_s << none
        << none << IniErrorNumber::InvalidCall;
    QTest::newRow("a key line without = fails with 5")
        << fileOf("[Tider]\r\nSkjutlagslista=30\r\nSkjutlagslista\r\n") << u"Tider"_s << none << none
        << IniErrorNumber::InvalidCall;
    QTest::newRow("a line of blanks is no empty line and fails with 5")
        << fileOf("[Tider]\r\nSkjutlagslista=30\r\n   \r\n") << u"Tider"_s << none << none
        << IniErrorNumber::InvalidCall;
    QTest::newRow("[ alone before the section fails with 5")
        << fileOf("[\r\n[Tider]\r\nSkjutlagslista=30\r\n") << u"Tider"_s << none << none
        << IniErrorNumber::InvalidCall;
    QTest::newRow("a missing file fails with 53")
        << noFile() << u"Tider"_s << none << none << IniErrorNumber::FileNotFound;
    QTest::newRow("a missing section fails with 9")
        << fileOf("[Server]\r\nRemoteDatornamn=x\r\n") << u"Tider"_s << none << none
        << ErrorNumber::SubscriptOutOfRange;
    QTest::newRow("a header with something after ] is another section: 9")
        << fileOf("[Tider] \r\nSkjutlagslista=30\r\n") << u"Tider"_s << none << none
        << ErrorNumber::SubscriptOutOfRange;
    QTest::newRow("a header followed by an empty line fails with 9")
        << fileOf("[Tider]\r\n\r\nSkjutlagslista=30\r\n") << u"Tider"_s << none << none
        << ErrorNumber::SubscriptOutOfRange;
    QTest::newRow("a header at the end of the file fails with 9")
        << fileOf("[Server]\r\nA=1\r\n\r\n[Tider]\r\n") << u"Tider"_s << none << none
        << ErrorNumber::SubscriptOutOfRange;
}

void TestIni::listsSectionKeys() {
    QFETCH(IniFile, file);
    QFETCH(QString, section);
    QFETCH(QStringList, names);
    QFETCH(QStringList, values);
    QFETCH(int, error);
    prepare(iniPath(), file);
    IniKeyTable table;

    QCOMPARE(errorOf([&] { table = ini().GetSectionKeys(section); }), error);
    QCOMPARE(table.rows[0], names);
    QCOMPARE(table.rows[1], values);
}

void TestIni::listCounterOverflows_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("keys");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("error");

    QTest::newRow("32768 headers are listed") << linesOf("[Tider]\r\n", 32768) << false << 32768 << 0;
    QTest::newRow("32769 headers overflow the counter: 6")
        << linesOf("[Tider]\r\n", 32769) << false << 0 << ErrorNumber::Overflow;
    QTest::newRow("32768 key lines are listed")
        << QByteArray("[Tider]\r\n" + linesOf("A=1\r\n", 32768)) << true << 32768 << 0;
    QTest::newRow("32769 key lines overflow the counter: 6")
        << QByteArray("[Tider]\r\n" + linesOf("A=1\r\n", 32769)) << true << 0 << ErrorNumber::Overflow;
}

void TestIni::listCounterOverflows() {
    QFETCH(QByteArray, file);
    QFETCH(bool, keys);
    QFETCH(int, count);
    QFETCH(int, error);
    put(iniPath(), file);
    qsizetype listed = 0;

    QCOMPARE(errorOf([&] {
                 listed = keys ? ini().GetSectionKeys(u"Tider"_s).columnCount() : ini().GetSections()->size();
             }),
             error);
    QCOMPARE(listed, count);
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kCrashArgument) == 0) {
        return crashMidWrite(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestIni test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_ini.moc"
