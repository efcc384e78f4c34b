// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The program's command line: what it reads, what it refuses, and that help, version and a wrong
// option are answered without a display.

#include "app/command_line.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

QStringList args(std::initializer_list<const char*> items) {
    QStringList out{QStringLiteral("kvalvy")};
    for (const char* item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

// The whole of a run's options in one line, so that a row compares all of them at once.
QString describe(const CommandLineOptions& o) {
    QStringList parts;
    parts << QStringLiteral("server=") + o.server.value_or(QStringLiteral("-"));
    parts << QStringLiteral("port=") + QString::number(o.port);
    parts << QStringLiteral("connect=") + QString::number(int(o.connect));
    parts << QStringLiteral("fullscreen=") + QString::number(int(o.fullscreen));
    parts << QStringLiteral("web=") + (o.webPort ? QString::number(*o.webPort) : QStringLiteral("-"));
    parts << QStringLiteral("bind=") + o.webBind.toString();
    // The web cache's and the mirror's options, only when given.
    if (o.webPublic) {
        parts << QStringLiteral("public");
    }
    if (!o.webProxy.isNull()) {
        parts << QStringLiteral("proxy=") + o.webProxy.toString();
    }
    if (!o.publishDir.isEmpty()) {
        parts << QStringLiteral("publish=") + o.publishDir;
    }
    if (o.recordArrivals) {
        parts << QStringLiteral("record=") + *o.recordArrivals;
    }
    return parts.join(u' ');
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
    void errors_data();
    void errors();
    void helpListsTheProgramsOptionsOnly();
    void versionNamesTheProgram();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void startWithoutADisplayEndsWithItsOwnStatus();
    void kioskCheckTellsWhatAKioskStartWouldUse_data();
    void kioskCheckTellsWhatAKioskStartWouldUse();
};

void CommandLineTest::runs_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("options");
    QTest::newRow("no options: the ordinary start")
        << args({}) << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=- bind=0.0.0.0");
    QTest::newRow("unattended start")
        << args({"--server", "127.0.0.1", "--connect", "--fullscreen"})
        << QStringLiteral("server=127.0.0.1 port=34587 connect=1 fullscreen=1 web=- bind=0.0.0.0");
    QTest::newRow("rehearsal beside a real server on another port")
        << args({"--server", "kvalnet-server", "--port", "34588"})
        << QStringLiteral("server=kvalnet-server port=34588 connect=0 fullscreen=0 web=- bind=0.0.0.0");
    QTest::newRow("blanks around values are no part of them")
        << args({"--server", " hallen ", "--port", " 1 "})
        << QStringLiteral("server=hallen port=1 connect=0 fullscreen=0 web=- bind=0.0.0.0");
    QTest::newRow("value after an equals sign") << args({"--server=10.0.0.5", "--port=65535"})
                                                << QStringLiteral("server=10.0.0.5 port=65535 connect=0 "
                                                                  "fullscreen=0 web=- bind=0.0.0.0");
    QTest::newRow("web view on all interfaces")
        << args({"--web", "8080"})
        << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=8080 bind=0.0.0.0");
    QTest::newRow("web view on one address")
        << args({"--web", "8080", "--web-bind", "192.168.1.10"})
        << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=8080 bind=192.168.1.10");
    QTest::newRow("web view on localhost")
        << args({"--web-bind", "localhost"})
        << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=- bind=127.0.0.1");
    QTest::newRow("web view on an IPv6 address")
        << args({"--web-bind", "::1"})
        << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=- bind=::1");
    QTest::newRow("web view behind a web cache")
        << args({"--web", "8080", "--web-bind", "127.0.0.1", "--web-public", "--web-proxy", "127.0.0.1"})
        << QStringLiteral("server=- port=34587 connect=0 fullscreen=0 web=8080 bind=127.0.0.1 public "
                          "proxy=127.0.0.1");
    QTest::newRow("a static mirror without a web view")
        << args({"--publish-dir", " /var/www/kvalvy "})
        << QStringLiteral(
               "server=- port=34587 connect=0 fullscreen=0 web=- bind=0.0.0.0 publish=/var/www/kvalvy");
    QTest::newRow("the toolkit's own options pass to the toolkit")
        << args({"-platform", "offscreen", "-style", "fusion", "--connect", "-reverse", "-display", ":1"})
        << QStringLiteral("server=- port=34587 connect=1 fullscreen=0 web=- bind=0.0.0.0");
    QTest::newRow("recording the arrivals of an unattended start")
        << args({"--connect", "--record-arrivals", "/var/log/kvalvy/hall.arrivals"})
        << QStringLiteral("server=- port=34587 connect=1 fullscreen=0 web=- bind=0.0.0.0 "
                          "record=/var/log/kvalvy/hall.arrivals");
    QTest::newRow("single-dash long option") << args({"-fullscreen"})
                                             << QStringLiteral("server=- port=34587 connect=0 fullscreen=1 "
                                                               "web=- bind=0.0.0.0");
}

void CommandLineTest::runs() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, options);
    const CommandLineResult result = parseCommandLine(arguments);
    QCOMPARE(result.text, QString());
    QCOMPARE(result.outcome, CommandLineResult::Outcome::Run);
    QCOMPARE(describe(result.options), options);
}

void CommandLineTest::errors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << args({"--kiosk"}) << QStringLiteral("Unknown option 'kiosk'.");
    QTest::newRow("missing value") << args({"--server"}) << QStringLiteral("Missing value after '--server'.");
    QTest::newRow("missing value at the end")
        << args({"--connect", "--port"}) << QStringLiteral("Missing value after '--port'.");
    QTest::newRow("empty server") << args({"--server", "  "})
                                  << QStringLiteral(
                                         "--server needs the server's computer name or IP address");
    QTest::newRow("port is no number")
        << args({"--port", "abc"}) << QStringLiteral("--port: \"abc\" is no port number from 1 to 65535");
    QTest::newRow("port 0") << args({"--port", "0"})
                            << QStringLiteral("--port: \"0\" is no port number from 1 to 65535");
    QTest::newRow("port above 65535")
        << args({"--port", "70000"}) << QStringLiteral("--port: \"70000\" is no port number from 1 to 65535");
    QTest::newRow("negative port") << args({"--port=-1"})
                                   << QStringLiteral("--port: \"-1\" is no port number from 1 to 65535");
    QTest::newRow("web port is no number")
        << args({"--web", "abc"}) << QStringLiteral("--web: \"abc\" is no port number from 1 to 65535");
    QTest::newRow("web port 0") << args({"--web", "0"})
                                << QStringLiteral("--web: \"0\" is no port number from 1 to 65535");
    QTest::newRow("web address is a name")
        << args({"--web-bind", "hallen.local"})
        << QStringLiteral("--web-bind: \"hallen.local\" is no IP address (e.g. 192.168.1.10 or 0.0.0.0)");
    QTest::newRow("proxy is a name")
        << args({"--web-proxy", "nginx.example"})
        << QStringLiteral("--web-proxy: \"nginx.example\" is no IP address (e.g. 127.0.0.1)");
    QTest::newRow("empty mirror folder")
        << args({"--publish-dir", " "}) << QStringLiteral("--publish-dir needs a folder");
    QTest::newRow("recording into no file")
        << args({"--record-arrivals="}) << QStringLiteral("--record-arrivals needs the file to record into");
    QTest::newRow("a word of its own")
        << args({"--connect", "127.0.0.1"}) << QStringLiteral("unexpected argument \"127.0.0.1\"");
}

void CommandLineTest::errors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandLineResult result = parseCommandLine(arguments);
    QCOMPARE(result.outcome, CommandLineResult::Outcome::Error);
    QCOMPARE(result.text, message);
}

void CommandLineTest::helpListsTheProgramsOptionsOnly() {
    for (const char* asked : {"--help", "-h"}) {
        const CommandLineResult result = parseCommandLine(args({asked, "--port", "abc"}));
        QCOMPARE(result.outcome, CommandLineResult::Outcome::Help);
        QVERIFY2(result.text.startsWith(QStringLiteral("Usage: kvalvy [options]\n")),
                 qPrintable(result.text));
        for (const char* option :
             {"-h, --help", "-v, --version", "--server <HOST>", "--port <N>", "--connect", "--fullscreen",
              "--web <PORT>", "--web-bind <ADDRESS>", "--record-arrivals <FILE>"}) {
            QVERIFY2(result.text.contains(QString::fromUtf8(option)), option);
        }
        // The toolkit's options are the toolkit's to explain.
        QVERIFY(!result.text.contains(QStringLiteral("platform")));
        QVERIFY(!result.text.contains(QStringLiteral("--style")));
    }
}

void CommandLineTest::versionNamesTheProgram() {
    for (const char* asked : {"--version", "-v"}) {
        const CommandLineResult result = parseCommandLine(args({asked}));
        QCOMPARE(result.outcome, CommandLineResult::Outcome::Version);
        QCOMPARE(result.text, QStringLiteral("kvalvy " KVALVY_PROJECT_VERSION));
    }
}

void CommandLineTest::answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Usage: kvalvy")
                          << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("kvalvy " KVALVY_PROJECT_VERSION "\n") << QString();
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--kiosk")} << 2 << QString()
                                    << QStringLiteral("kvalvy: Unknown option 'kiosk'.\n"
                                                      "kvalvy --help lists the options.\n");
    QTest::newRow("bad port, with the other options good")
        << QStringList{QStringLiteral("--server"), QStringLiteral("127.0.0.1"), QStringLiteral("--connect"),
                       QStringLiteral("--port"), QStringLiteral("abc")}
        << 2 << QString()
        << QStringLiteral("kvalvy: --port: \"abc\" is no port number from 1 to 65535\n"
                          "kvalvy --help lists the options.\n");
    QTest::newRow("a recording that cannot be written")
        << QStringList{QStringLiteral("--record-arrivals"),
                       QStringLiteral("/nonexistent-folder/hall.arrivals")}
        << 2 << QString()
        << QStringLiteral("kvalvy: --record-arrivals: cannot write /nonexistent-folder/hall.arrivals: "
                          "No such file or directory\n");
}

// The program itself, where no display can be had: one that made its application object first
// would stop there, with neither the answer nor the exit code asked for.
void CommandLineTest::answersWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KVALVY_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    if (out.isEmpty()) {
        QCOMPARE(stdOut, QString());
    } else {
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    }
    QCOMPARE(stdErr, err);
}

// A start that needs a window, where there is no display: a word of what is missing and the
// documented status 3, not the toolkit's abort (134).
void CommandLineTest::startWithoutADisplayEndsWithItsOwnStatus() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KVALVY_PROGRAM),
                  {QStringLiteral("--fullscreen"), QStringLiteral("--connect")});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 3);
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(stdErr.contains(QStringLiteral("kvalvy: no display to show the list on")), qPrintable(stdErr));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

void CommandLineTest::kioskCheckTellsWhatAKioskStartWouldUse_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("the stored server and web view")
        << QByteArray("[Server]\r\nRemoteDatornamn=kvalnet-hall\r\nWebbvy=1\r\nWebbport=8081\r\n")
        << QStringList{QStringLiteral("--kiosk-check")} << 0
        << QStringList{QStringLiteral("server:        kvalnet-hall (stored in the settings)"),
                       QStringLiteral("port:          34587"),
                       QStringLiteral("web view:      on, port 8081 (Webbvy=1 in the settings)"),
                       QStringLiteral("ready:         yes")};
    QTest::newRow("the command line's server and port before the stored ones")
        << QByteArray("[Server]\r\nRemoteDatornamn=kvalnet-hall\r\n")
        << QStringList{QStringLiteral("--kiosk-check"), QStringLiteral("--server"),
                       QStringLiteral("10.0.0.5"), QStringLiteral("--port"), QStringLiteral("34600")}
        << 0
        << QStringList{QStringLiteral("server:        10.0.0.5 (--server)"),
                       QStringLiteral("port:          34600"), QStringLiteral("web view:      off")};
    QTest::newRow("no server anywhere: not ready")
        << QByteArray("[Tider]\r\nSkjutlagslista=30\r\n") << QStringList{QStringLiteral("--kiosk-check")} << 4
        << QStringList{QStringLiteral("ready:         no")};
}

// Needs no display and starts nothing; says where the kept list and the unit stand.
void CommandLineTest::kioskCheckTellsWhatAKioskStartWouldUse() {
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config/Kvalvy")));
    QFile file(home.filePath(QStringLiteral("config/Kvalvy/Kvalvy.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KVALVY_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QStringList out = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(program.exitCode(), exitCode);
    for (const QString& line : lines) {
        QVERIFY2(out.contains(line),
                 qPrintable(line + QStringLiteral(" not in:\n") + out.join(QLatin1Char('\n'))));
    }
    QVERIFY(
        out.contains(QStringLiteral("display:       none here (DISPLAY and WAYLAND_DISPLAY unset): the unit "
                                    "gets them from the graphical session")));
    QVERIFY(out.contains(
        QStringLiteral("kept list:     none yet (%1/state/Kvalvy/senaste-lista.json)").arg(home.path())));
    QVERIFY(std::any_of(out.cbegin(), out.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("unit:          kvalvy-kiosk.service "));
    }));
    // Nothing of the state is made by a check.
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("state"))));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
