// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// A start with no one at the keyboard: what the command line and the "Autoanslut" key of the INI
// file ask of the first settings window and the main window, and that they ask it only once.

#include "program_shell.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

CommandLineOptions options(std::optional<QString> server, bool connect, bool fullscreen) {
    CommandLineOptions o;
    o.server = std::move(server);
    o.connect = connect;
    o.fullscreen = fullscreen;
    return o;
}

} // namespace

Q_DECLARE_METATYPE(CommandLineOptions)

class UnattendedStartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void start_data();
    void start();
    void onlyTheFirstSettingsWindowIsPressed();
    void handEditedIntervalDoesNotEndTheStart_data();
    void handEditedIntervalDoesNotEndTheStart();

private:
    void writeIni(const QByteArray& server);
    QTemporaryDir m_configuration;
};

void UnattendedStartTest::initTestCase() {
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
    QVERIFY(QDir(m_configuration.path()).mkpath(QStringLiteral("Kvalvy")));
}

void UnattendedStartTest::writeIni(const QByteArray& server) {
    QFile ini(m_configuration.filePath(QStringLiteral("Kvalvy/Kvalvy.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Tider]\r\nSkjutlagslista=30\r\n[Server]\r\n" + server);
}

void UnattendedStartTest::start_data() {
    QTest::addColumn<CommandLineOptions>("startOptions");
    QTest::addColumn<QByteArray>("serverSection");
    QTest::addColumn<QString>("serverBox");
    QTest::addColumn<QString>("connectedTo");
    QTest::addColumn<bool>("fullScreen");
    const QByteArray stored = "RemoteDatornamn=kvalnet-server\r\n";
    QTest::newRow("no options: the settings wait for the operator")
        << options(std::nullopt, false, false) << stored << QStringLiteral("kvalnet-server") << QString()
        << false;
    QTest::newRow("--server is typed, nothing is pressed")
        << options(QStringLiteral("10.0.0.5"), false, false) << stored << QStringLiteral("10.0.0.5")
        << QString() << false;
    QTest::newRow("--server --connect --fullscreen: the list with no click")
        << options(QStringLiteral("10.0.0.5"), true, true) << stored << QString()
        << QStringLiteral("10.0.0.5") << true;
    QTest::newRow("--connect to the stored server") << options(std::nullopt, true, false) << stored
                                                    << QString() << QStringLiteral("kvalnet-server") << false;
    QTest::newRow("Autoanslut=1 connects as --connect does")
        << options(std::nullopt, false, false) << QByteArray(stored + "Autoanslut=1\r\n") << QString()
        << QStringLiteral("kvalnet-server") << false;
    QTest::newRow("Autoanslut=0 leaves it to the operator")
        << options(std::nullopt, false, false) << QByteArray(stored + "Autoanslut=0\r\n")
        << QStringLiteral("kvalnet-server") << QString() << false;
    QTest::newRow("--fullscreen alone: the settings in full screen")
        << options(std::nullopt, false, true) << stored << QStringLiteral("kvalnet-server") << QString()
        << true;
}

void UnattendedStartTest::start() {
    QFETCH(CommandLineOptions, startOptions);
    QFETCH(QByteArray, serverSection);
    QFETCH(QString, serverBox);
    QFETCH(QString, connectedTo);
    QFETCH(bool, fullScreen);
    writeIni(serverSection);
    Shell shell;
    shell.peer.answerConnect = true;
    shell.window.setStartOptions(startOptions);
    shell.startUp();
    // "Anslut" is pressed once the settings window is up, from the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(shell.window.isFullScreen(), fullScreen);
    if (connectedTo.isEmpty()) {
        QCOMPARE(shell.peer.connects, 0);
        QVERIFY(shell.window.isSettingsOpen());
        QCOMPARE(shell.settingsControl<QLineEdit>("txtRemoteDatornamn")->text(), serverBox);
        return;
    }
    // The whole connect of the settings window ran: connected, stored, the display up.
    QCOMPARE(shell.peer.connects, 1);
    QCOMPARE(shell.peer.RemoteHost(), connectedTo);
    QVERIFY(shell.program.link().state().blnAnsluten);
    QVERIFY(!shell.window.isSettingsOpen());
    QVERIFY(shell.displayWindow() != nullptr && shell.displayWindow()->isVisible());
    QFile ini(m_configuration.filePath(QStringLiteral("Kvalvy/Kvalvy.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("RemoteDatornamn=" + connectedTo.toUtf8()));
}

// Opening the settings later is the operator's business: nothing is typed or pressed for them.
void UnattendedStartTest::onlyTheFirstSettingsWindowIsPressed() {
    writeIni("RemoteDatornamn=kvalnet-server\r\nAutoanslut=1\r\n");
    Shell shell;
    shell.peer.answerConnect = true;
    shell.window.setStartOptions(options(QStringLiteral("10.0.0.5"), true, false));
    shell.startUp();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(shell.peer.connects, 1);

    shell.peer.serverCloses();
    shell.command("mnuInställningar")->trigger();
    QCoreApplication::processEvents();
    QVERIFY(shell.window.isSettingsOpen());
    QCOMPARE(shell.peer.connects, 1);
    QCOMPARE(shell.settingsControl<QLineEdit>("txtRemoteDatornamn")->text(), QStringLiteral("10.0.0.5"));
    QVERIFY(shell.settingsControl<QCheckBox>("chkAutoConnect")->isChecked());
}

void UnattendedStartTest::handEditedIntervalDoesNotEndTheStart_data() {
    QTest::addColumn<QByteArray>("interval");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("no number, --connect") << QByteArray("abc") << false;
    QTest::newRow("no number, --connect --fullscreen") << QByteArray("abc") << true;
    QTest::newRow("empty, --connect --fullscreen") << QByteArray("") << true;
    QTest::newRow("digits and a letter, --connect") << QByteArray("3x") << false;
    QTest::newRow("milliseconds beyond 32 bits, --connect --fullscreen") << QByteArray("2147484") << true;
}

// A hand-edited interval that confirming could not take reads as 30 s: the unattended start
// goes on to the list, with no box and without ending the program.
void UnattendedStartTest::handEditedIntervalDoesNotEndTheStart() {
    QFETCH(QByteArray, interval);
    QFETCH(bool, fullScreen);
    QFile ini(m_configuration.filePath(QStringLiteral("Kvalvy/Kvalvy.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Tider]\r\nSkjutlagslista=" + interval + "\r\n[Server]\r\nRemoteDatornamn=kvalnet-server\r\n");
    ini.close();
    Shell shell;
    shell.peer.answerConnect = true;
    shell.window.setStartOptions(options(std::nullopt, true, fullScreen));
    shell.startUp();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(shell.fake.dialogs.shown, QList<ShownMessage>{});
    QVERIFY(!shell.fake.end.hasEnded());
    QCOMPARE(shell.window.isFullScreen(), fullScreen);
    QVERIFY(shell.program.link().state().blnAnsluten);
    QVERIFY(shell.displayWindow() != nullptr && shell.displayWindow()->isVisible());
    QCOMPARE(shell.program.settings().state().lngBytIntervall, 30000);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("Skjutlagslista=30\r\n"));
}

QTEST_MAIN(UnattendedStartTest)
#include "test_unattended_start.moc"
