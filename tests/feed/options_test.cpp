// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The command line of kvalvy-feed.

#include "feed/options.h"

#include <QTest>

using namespace feed;

namespace {

OptionsResult parse(const QStringList& args) {
    return parseOptions(QStringList{QStringLiteral("kvalvy-feed")} + args);
}

} // namespace

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        const OptionsResult r = parse({});
        QCOMPARE(r.outcome, OptionsResult::Outcome::Run);
        const FeedOptions& o = r.options;
        QCOMPARE(o.address, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(o.port, quint16(34587));
        QCOMPARE(o.scenarioName, QStringLiteral("demo"));
        QVERIFY(o.filePath.isEmpty());
        QCOMPARE(o.intervalMs, 2000);
        QCOMPARE(o.player.encoding, Encoding::Utf8);
        QCOMPARE(o.player.pieces, 1);
        QVERIFY(!o.player.bytewise);
        QVERIFY(!o.player.loop);
        QCOMPARE(o.player.faults.malformed, Malformed::None);
        QVERIFY(!o.player.faults.longLines);
        QCOMPARE(o.server.closeAfter, -1);
        QCOMPARE(o.server.silentAfter, -1);
        QVERIFY(o.server.waitForClient);
        QVERIFY(!o.server.exitAtEnd);
        QCOMPARE(o.server.joinDelayMs, 1000);
    }

    void everything() {
        const OptionsResult r = parse({QStringLiteral("--address"),      QStringLiteral("any"),
                                       QStringLiteral("--port"),         QStringLiteral("0"),
                                       QStringLiteral("--scenario"),     QStringLiteral("nat"),
                                       QStringLiteral("--interval"),     QStringLiteral("0,5"),
                                       QStringLiteral("--split"),        QStringLiteral("4"),
                                       QStringLiteral("--split-pause"),  QStringLiteral("20"),
                                       QStringLiteral("--encoding"),     QStringLiteral("cp1252"),
                                       QStringLiteral("--close-after"),  QStringLiteral("3"),
                                       QStringLiteral("--silent-after"), QStringLiteral("0"),
                                       QStringLiteral("--malformed"),    QStringLiteral("letter-squad"),
                                       QStringLiteral("--long-lines"),   QStringLiteral("--loop"),
                                       QStringLiteral("--start-now"),    QStringLiteral("--quiet"),
                                       QStringLiteral("--join-delay"),   QStringLiteral("0"),
                                       QStringLiteral("--merge-every"),  QStringLiteral("5")});
        QCOMPARE(r.outcome, OptionsResult::Outcome::Run);
        const FeedOptions& o = r.options;
        QCOMPARE(o.address, QHostAddress(QHostAddress::Any));
        QCOMPARE(o.port, quint16(0));
        QCOMPARE(o.scenarioName, QStringLiteral("nat"));
        QCOMPARE(o.intervalMs, 500);
        QCOMPARE(o.player.defaultPauseMs, 500);
        QCOMPARE(o.player.pieces, 4);
        QCOMPARE(o.player.piecePauseMs, 20);
        QCOMPARE(o.player.encoding, Encoding::Cp1252);
        QCOMPARE(o.server.closeAfter, 3);
        QCOMPARE(o.server.silentAfter, 0);
        QCOMPARE(o.player.faults.malformed, Malformed::LetterSquad);
        QCOMPARE(o.player.mergeEvery, 5);
        QVERIFY(o.player.faults.longLines);
        QVERIFY(o.player.loop);
        QVERIFY(!o.server.waitForClient);
        QVERIFY(o.quiet);
        QCOMPARE(o.server.joinDelayMs, 0);
    }

    void bytewiseDefaultPause() {
        const OptionsResult r =
            parse({QStringLiteral("--bytewise"), QStringLiteral("--file"), QStringLiteral("x.txt"),
                   QStringLiteral("--exit-at-end"), QStringLiteral("--address"), QStringLiteral("0.0.0.0")});
        QCOMPARE(r.outcome, OptionsResult::Outcome::Run);
        QVERIFY(r.options.player.bytewise);
        QCOMPARE(r.options.player.piecePauseMs, 2);
        QCOMPARE(r.options.filePath, QStringLiteral("x.txt"));
        QVERIFY(r.options.server.exitAtEnd);
        QCOMPARE(r.options.address, QHostAddress(QStringLiteral("0.0.0.0")));
        QCOMPARE(parse({QStringLiteral("--split"), QStringLiteral("2")}).options.player.piecePauseMs, 50);
    }

    void errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const auto l = [](std::initializer_list<const char*> items) {
            QStringList out;
            for (const char* i : items) {
                out << QString::fromUtf8(i);
            }
            return out;
        };
        QTest::newRow("unknown option")
            << l({"--frobnicate"}) << QStringLiteral("Unknown option 'frobnicate'.");
        QTest::newRow("missing value") << l({"--port"}) << QStringLiteral("Missing value after '--port'.");
        QTest::newRow("positional") << l({"demo"})
                                    << QStringLiteral("unexpected argument \"demo\"; see --help");
        QTest::newRow("port range") << l({"--port", "70000"})
                                    << QStringLiteral("--port: \"70000\" is no port number from 0 to 65535");
        QTest::newRow("port word") << l({"--port", "http"})
                                   << QStringLiteral("--port: \"http\" is no port number from 0 to 65535");
        QTest::newRow("address")
            << l({"--address", "kvalnet.local"})
            << QStringLiteral(
                   "--address: \"kvalnet.local\" is no IP address (e.g. 127.0.0.1, 0.0.0.0 or any)");
        QTest::newRow("scenario") << l({"--scenario", "final"})
                                  << QStringLiteral("--scenario: no scenario \"final\"");
        QTest::newRow("scenario and file") << l({"--scenario", "nat", "--file", "a"})
                                           << QStringLiteral("--scenario and --file exclude each other");
        QTest::newRow("interval") << l({"--interval", "-2"})
                                  << QStringLiteral("--interval: \"-2\" is no number of seconds");
        QTest::newRow("loop and exit") << l({"--loop", "--exit-at-end"})
                                       << QStringLiteral("--loop and --exit-at-end exclude each other");
        QTest::newRow("split and bytewise") << l({"--split", "2", "--bytewise"})
                                            << QStringLiteral("--split and --bytewise exclude each other");
        QTest::newRow("split zero") << l({"--split", "0"})
                                    << QStringLiteral("--split: \"0\" is no number of pieces");
        QTest::newRow("split pause") << l({"--split-pause", "1.5"})
                                     << QStringLiteral("--split-pause: \"1.5\" is no number");
        QTest::newRow("encoding") << l({"--encoding", "latin1"})
                                  << QStringLiteral("--encoding: \"latin1\" is neither utf8 nor cp1252");
        QTest::newRow("close-after") << l({"--close-after", "-1"})
                                     << QStringLiteral("--close-after: \"-1\" is no number of blocks");
        QTest::newRow("merge-every 1")
            << l({"--merge-every", "1"}) << QStringLiteral("--merge-every: \"1\" is no number of blocks");
        QTest::newRow("silent-after")
            << l({"--silent-after", "x"}) << QStringLiteral("--silent-after: \"x\" is no number of blocks");
        QTest::newRow("join-delay") << l({"--join-delay", "soon"})
                                    << QStringLiteral("--join-delay: \"soon\" is no number of milliseconds");
        QTest::newRow("a close in the middle of a line with no close")
            << l({"--close-mid-line"})
            << QStringLiteral("--close-mid-line needs --close-after with 1 or more");
        QTest::newRow("a first piece of no bytes")
            << l({"--first-piece", "0"}) << QStringLiteral("--first-piece: \"0\" is no number of bytes");
        QTest::newRow("replay and a scenario")
            << l({"--replay-arrivals", "hall.arrivals", "--scenario", "nat"})
            << QStringLiteral("--replay-arrivals and --scenario exclude each other");
        QTest::newRow("replay and a fault of the wire")
            << l({"--replay-arrivals", "hall.arrivals", "--split", "3"})
            << QStringLiteral("--replay-arrivals and --split exclude each other");
        QTest::newRow("replay of no file")
            << l({"--replay-arrivals="}) << QStringLiteral("--replay-arrivals needs the recording's path");
        QTest::newRow("malformed")
            << l({"--malformed", "squad"})
            << QStringLiteral(
                   "--malformed: \"squad\" is none of missing-fields, letter-squad, squad-overflow");
    }
    void errors() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const OptionsResult r = parse(args);
        QCOMPARE(r.outcome, OptionsResult::Outcome::Error);
        QVERIFY2(r.text.startsWith(message), qPrintable(r.text));
    }

    // --help names every option and documents the file format and the scenarios.
    void help() {
        const OptionsResult r = parse({QStringLiteral("--help")});
        QCOMPARE(r.outcome, OptionsResult::Outcome::Help);
        QVERIFY(r.text.startsWith(QStringLiteral("Usage: kvalvy-feed [options]")));
        for (const char* option : {"--address",
                                   "--port",
                                   "--scenario",
                                   "--file",
                                   "--interval",
                                   "--loop",
                                   "--exit-at-end",
                                   "--start-now",
                                   "--join-delay",
                                   "--split",
                                   "--bytewise",
                                   "--split-pause",
                                   "--encoding",
                                   "--close-after",
                                   "--silent-after",
                                   "--malformed",
                                   "--replay-arrivals",
                                   "--close-mid-line",
                                   "--first-piece",
                                   "--long-lines",
                                   "--dump",
                                   "--quiet",
                                   "--version",
                                   "missing-fields",
                                   "letter-squad",
                                   "squad-overflow",
                                   "pause SECONDS",
                                   "---",
                                   "competition|type|caption|squad|newlist|tiondelar|threshold",
                                   "sport-decimal",
                                   "competition-change",
                                   "empty-lanes",
                                   "pages",
                                   "demo",
                                   "mix",
                                   "nat"}) {
            QVERIFY2(r.text.contains(QString::fromUtf8(option)), option);
        }
        QCOMPARE(parse({QStringLiteral("-h")}).outcome, OptionsResult::Outcome::Help);
        QCOMPARE(parse({QStringLiteral("--version")}).outcome, OptionsResult::Outcome::Version);
    }
};

QTEST_GUILESS_MAIN(OptionsTest)
#include "options_test.moc"
