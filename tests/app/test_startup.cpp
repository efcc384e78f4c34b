// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_platform.h"
#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "app/globalt.h"
#include "app/program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Fixture = ProgramFixture<StandInTcpPeer>;

// Points the user's configuration folder at base for the life of the object.
class ConfigHome {
public:
    explicit ConfigHome(const QString& base)
        : m_old(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(base));
    }
    ~ConfigHome() { qputenv("XDG_CONFIG_HOME", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void existingDataFolderIsUsedAsItIs();
    void missingDataFolderIsMade();
    void uncreatableDataFolderIsReportedAndStartUpGoesOn();
    void foldersFollowTheProgramFolder();
    void mainShowsSplashThenLoadsMainWindow();
    void screenCheck_data();
    void screenCheck();
};

void StartupTest::existingDataFolderIsUsedAsItIs() {
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir(QStringLiteral("Kvalvy")));
    QFile keep(base.filePath(QStringLiteral("Kvalvy/Kvalvy.ini")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.write("[Tider]\r\nSkjutlagslista=45\r\n");
    keep.close();
    ConfigHome home(base.path());

    Fixture f;
    Globalt::Main(f.program);
    QCOMPARE(f.program.appState().strDataMapp, base.filePath(QStringLiteral("Kvalvy")));
    QVERIFY(f.fake.dialogs.shown.isEmpty());
    QVERIFY(QFile::exists(base.filePath(QStringLiteral("Kvalvy/Kvalvy.ini"))));
    QVERIFY(!f.fake.end.hasEnded());
}

void StartupTest::missingDataFolderIsMade() {
    QTemporaryDir base;
    ConfigHome home(base.filePath(QStringLiteral("config")));
    Fixture f;
    Globalt::Main(f.program);
    QVERIFY(QFileInfo(base.filePath(QStringLiteral("config/Kvalvy"))).isDir());
    QCOMPARE(f.program.appState().strAppTitel, QStringLiteral("Kvalvy"));
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

void StartupTest::uncreatableDataFolderIsReportedAndStartUpGoesOn() {
    QTemporaryDir base;
    // A file where the data folder should be made: no one, root included, can make it.
    QFile blocker(base.filePath(QStringLiteral("Kvalvy")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ConfigHome home(base.path());

    Fixture f;
    Globalt::Main(f.program);
    QCOMPARE(f.fake.dialogs.shown.size(), 1);
    const ShownMessage& box = f.fake.dialogs.shown.first();
    QCOMPARE(box.title, QStringLiteral("Felaktiga sökvägar"));
    QCOMPARE(box.icon, MsgIcon::Critical);
    QVERIFY2(box.text.startsWith(QStringLiteral("modGlobalt, Initiera_sökvägar: \r\n58, ")),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(QStringLiteral("\r\n\r\nInga inställningar kommer att sparas!")));
    QVERIFY(!f.fake.end.hasEnded());
    QCOMPARE(f.program.appState().strDataMapp, base.filePath(QStringLiteral("Kvalvy")));
    QCOMPARE(f.program.appState().strIkonMapp, QStringLiteral("/opt/kvalvy/Grafik/Ikoner"));
    QCOMPARE(f.windows.events, (QStringList{"loadSplash", "showSplash", "loadMainWindow"}));
}

void StartupTest::foldersFollowTheProgramFolder() {
    QTemporaryDir base;
    ConfigHome home(base.path());
    Fixture f;
    Globalt::Initiera_sökvägar(f.program);
    const AppState& s = f.program.appState();
    QCOMPARE(s.strAppSökväg, QStringLiteral("/opt/kvalvy"));
    QCOMPARE(s.strHjälpMapp, QStringLiteral("/opt/kvalvy/Hjälp"));
    QCOMPARE(s.helpFile, QStringLiteral("/opt/kvalvy/Hjälp/Kvalvy.html"));
    QCOMPARE(s.strIkonMapp, QStringLiteral("/opt/kvalvy/Grafik/Ikoner"));
}

void StartupTest::mainShowsSplashThenLoadsMainWindow() {
    QTemporaryDir base;
    ConfigHome home(base.path());
    Fixture f;
    Globalt::Main(f.program);
    QCOMPARE(f.windows.events, (QStringList{"loadSplash", "showSplash", "loadMainWindow"}));
    QCOMPARE(f.fake.clock.now(), qint64(0)); // the yields of start-up deliver events, they do not wait
}

void StartupTest::screenCheck_data() {
    QTest::addColumn<qint64>("widthTwips");
    QTest::addColumn<qint64>("heightTwips");
    QTest::addColumn<bool>("passes");
    QTest::newRow("800 x 600 at 15 twips a pixel") << qint64(12000) << qint64(9000) << true;
    QTest::newRow("800 x 600 at 12 twips a pixel") << qint64(9600) << qint64(7200) << false;
    QTest::newRow("800 x 640 at 15") << qint64(12000) << qint64(9600) << false;
    QTest::newRow("1024 x 768 at 15") << qint64(15360) << qint64(11520) << false;
}

void StartupTest::screenCheck() {
    QFETCH(qint64, widthTwips);
    QFETCH(qint64, heightTwips);
    QFETCH(bool, passes);
    QCOMPARE(Globalt::KollaUpplösning(800, 600, widthTwips, heightTwips), passes);
}

QTEST_GUILESS_MAIN(StartupTest)
#include "test_startup.moc"
