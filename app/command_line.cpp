// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/command_line.h"

#include "app/version.h"

#include <QCommandLineParser>

#include <array>

namespace {

const QString ProgramName = QStringLiteral("kvalvy");

// A number from 1 to 65535; port 0 picks a free port when listening and means nothing to connect to.
std::optional<quint16> portNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<quint16>(value);
}

std::optional<QHostAddress> listenAddress(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return QHostAddress(QHostAddress::LocalHost);
    }
    QHostAddress address;
    if (!address.setAddress(trimmed)) {
        return std::nullopt;
    }
    return address;
}

// Reads the value of an option that is set through convert into target. False, with what is wrong
// in error, when the value does not convert; an option that is not set leaves target as it is.
template <typename Target, typename Convert>
bool readValue(const QCommandLineParser& parser, const QCommandLineOption& option, Convert convert,
               const QString& expected, Target& target, QString& error) {
    if (!parser.isSet(option)) {
        return true;
    }
    const QString text = parser.value(option);
    const auto value = convert(text);
    if (!value) {
        error = QStringLiteral("--%1: \"%2\" is %3").arg(option.names().constLast(), text, expected);
        return false;
    }
    target = *value;
    return true;
}

// The options that QGuiApplication and QApplication take out of the arguments themselves, with
// and without a value. They are read here only so that they are no unknown options.
constexpr std::array ToolkitOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array ToolkitFlags{"reverse", "widgetcount"};

void acceptToolkitOptions(QCommandLineParser& parser) {
    for (const char* name : ToolkitOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : ToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// "Usage: /path/to/kvalvy [options]" names the program plainly, whoever runs it from where.
QString helpWithPlainName(QString text) {
    const qsizetype usageEnd = text.indexOf(QStringLiteral(" [options]"));
    if (text.startsWith(QStringLiteral("Usage: ")) && usageEnd > 0) {
        text.replace(0, usageEnd, QStringLiteral("Usage: ") + ProgramName);
    }
    return text;
}

} // namespace

QString programVersion() {
    return QStringLiteral("%1.%2.%3").arg(version::Major).arg(version::Minor).arg(version::Revision);
}

CommandLineResult parseCommandLine(const QStringList& arguments) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows the squad list that a Kvalnet results server sends, on a spectator screen.\n"
                       "Without options the settings window waits for the operator to press \"Anslut\"."));
    // The toolkit's options come with one dash; so may ours.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Fill in the server's computer name or IP address, as if "
                                                   "typed into the settings window."),
                                    QStringLiteral("HOST"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Connect to this TCP port of the server (default %1).")
                                      .arg(CommandLineOptions::DefaultServerPort),
                                  QStringLiteral("N"));
    const QCommandLineOption connect(
        QStringLiteral("connect"),
        QStringLiteral("Press \"Anslut\" once the settings window is up, so the list comes with no click."));
    const QCommandLineOption fullscreen(QStringLiteral("fullscreen"),
                                        QStringLiteral("Show the list full screen (F11 or Esc leaves)."));
    const QCommandLineOption web(QStringLiteral("web"),
                                 QStringLiteral("Serve the list to browsers on this TCP port."),
                                 QStringLiteral("PORT"));
    const QCommandLineOption webBind(
        QStringLiteral("web-bind"),
        QStringLiteral("Serve the web view on this IP address only (default: all interfaces)."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption webPublic(
        QStringLiteral("web-public"),
        QStringLiteral(
            "Let a web cache in front keep the list for a second (Cache-Control: public, max-age=1)."));
    const QCommandLineOption webProxy(
        QStringLiteral("web-proxy"),
        QStringLiteral("The reverse proxy in front of the web view, by IP address: it may open any number of "
                       "connections."),
        QStringLiteral("ADDRESS"));
    const QCommandLineOption publishDir(
        QStringLiteral("publish-dir"),
        QStringLiteral(
            "Write the web page and list.json into this folder at every change, for a static mirror."),
        QStringLiteral("DIR"));
    const QCommandLineOption recordArrivals(
        QStringLiteral("record-arrivals"),
        QStringLiteral("Record every arrival from the server (connection, time, bytes) into FILE, "
                       "made anew; kvalvy-feed --replay-arrivals FILE plays it back."),
        QStringLiteral("FILE"));
    const QCommandLineOption kioskCheck(
        QStringLiteral("kiosk-check"),
        QStringLiteral("Print what a kiosk start would use (server, port, web view, display, screen saver, "
                       "the kiosk's unit) and exit."));
    parser.addOptions({help, version, server, port, connect, fullscreen, web, webBind, webPublic, webProxy,
                       publishDir, recordArrivals, kioskCheck});
    acceptToolkitOptions(parser);

    const auto fail = [&result](const QString& message) {
        result.outcome = CommandLineResult::Outcome::Error;
        result.text = message;
        return result;
    };

    if (!parser.parse(arguments)) {
        return fail(parser.errorText());
    }
    if (parser.isSet(help)) {
        result.outcome = CommandLineResult::Outcome::Help;
        result.text = helpWithPlainName(parser.helpText());
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = CommandLineResult::Outcome::Version;
        result.text = ProgramName + QLatin1Char(' ') + programVersion();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    }
    if (parser.isSet(server)) {
        const QString host = parser.value(server).trimmed();
        if (host.isEmpty()) {
            return fail(QStringLiteral("--server needs the server's computer name or IP address"));
        }
        o.server = host;
    }
    if (parser.isSet(recordArrivals)) {
        if (parser.value(recordArrivals).isEmpty()) {
            return fail(QStringLiteral("--record-arrivals needs the file to record into"));
        }
        o.recordArrivals = parser.value(recordArrivals);
    }
    o.connect = parser.isSet(connect);
    o.fullscreen = parser.isSet(fullscreen);
    const QString noPort = QStringLiteral("no port number from 1 to 65535");
    QString error;
    if (!readValue(parser, port, portNumber, noPort, o.port, error) ||
        !readValue(parser, web, portNumber, noPort, o.webPort, error) ||
        !readValue(parser, webBind, listenAddress,
                   QStringLiteral("no IP address (e.g. 192.168.1.10 or 0.0.0.0)"), o.webBind, error) ||
        !readValue(parser, webProxy, listenAddress, QStringLiteral("no IP address (e.g. 127.0.0.1)"),
                   o.webProxy, error)) {
        return fail(error);
    }
    o.webPublic = parser.isSet(webPublic);
    if (parser.isSet(publishDir)) {
        o.publishDir = parser.value(publishDir).trimmed();
        if (o.publishDir.isEmpty()) {
            return fail(QStringLiteral("--publish-dir needs a folder"));
        }
    }
    result.outcome =
        parser.isSet(kioskCheck) ? CommandLineResult::Outcome::KioskCheck : CommandLineResult::Outcome::Run;
    return result;
}
