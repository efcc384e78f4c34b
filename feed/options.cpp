// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/options.h"

#include "feed/builtin_scenarios.h"
#include "feed/scenario_file.h"

#include <QCommandLineParser>

#ifndef KVALVY_FEED_VERSION
#define KVALVY_FEED_VERSION "unknown"
#endif

namespace feed {

namespace {

std::optional<int> parseCount(const QString& text, int min, int max) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

QString scenarioList() {
    QString list;
    for (const BuiltinInfo& info : builtinScenarios()) {
        list += QStringLiteral("  %1%2\n").arg(info.name.leftJustified(20), info.description);
    }
    return list;
}

} // namespace

QString helpEpilogue() {
    return QStringLiteral(
               "Built-in scenarios (--scenario NAME):\n"
               "%1"
               "\n"
               "Scenario files (--file PATH), UTF-8 text, LF or CR LF line ends:\n"
               "  # text           a comment: any line whose first non-blank character is #\n"
               "  pause SECONDS    wait, e.g. \"pause 2.5\" (\".\" or \",\"; 0 to 86400; an \"s\" may "
               "follow)\n"
               "  ---              ends a block (the end of the file ends the last one too)\n"
               "  any other line   outside a block starts a block and is its header line\n"
               "                   (competition|type|caption|squad|newlist|tiondelar|threshold);\n"
               "                   inside a block it is the next line (lane|name|club|class|\n"
               "                   rowtype|shots|results...). Lines are sent as written, each\n"
               "                   followed by CR LF. Blank lines are skipped; a line holding \"|\"\n"
               "                   is never a pause or a comment.\n"
               "  Two blocks without a pause line between them are sent --interval apart;\n"
               "  write \"pause 0\" to send them back to back. Errors name the file and the line\n"
               "  and stop the program; warnings (a header of fewer than 4 fields, a type other\n"
               "  than Sport/Nat/Mix, a line of more than 17 fields) are printed and the file is\n"
               "  played as written. --dump prints a built-in scenario in this format.\n"
               "  Example:\n"
               "    Länsmästerskap|Sport|Precision|1|1|0|52\n"
               "    1|Anna Ek|Sköldinge SKF|C1|Sport|60|0|0|0|0|0|0|0|0|0|0\n"
               "    ---\n"
               "    pause 2.5\n"
               "    Länsmästerskap|Sport|Precision|1|0|0|52\n"
               "    1|Anna Ek|Sköldinge SKF|C1|Sport|60|100|0|0|0|0|0|0|0|100|100\n"
               "    ---\n"
               "\n"
               "Result fields: Sport 6-11 series, 12-13 unused (0), 14 the 40-shot total,\n"
               "15 the 60-shot total; Nat 6-13 series, 14 the total; Mix lines are Sport or Nat\n"
               "lines by field 4. Decimals are written with the decimal comma (\"104,5\").\n"
               "\n"
               "Time: the scenario starts when the first client connects (--start-now: at once).\n"
               "A client that connects later is given the current block, whole, then every\n"
               "following block. Both wait --join-delay after the connection (1 s), so that\n"
               "the display has opened its window: a block that comes before that meets its\n"
               "message box \"Åskådarbilden måste vara framme\".\n"
               "At the end the feed keeps the connections open and idle (new clients still\n"
               "get the last block) until Ctrl+C; --exit-at-end closes them and exits with\n"
               "status 0; --loop plays the scenario again.\n"
               "The line \"kvalvy-feed: listening on ADDRESS port PORT\" goes to standard output\n"
               "(use --port 0 for a free port); the log goes to standard error.\n"
               "Faults apply to every block: --malformed and --long-lines change the text,\n"
               "--split/--bytewise and --encoding the bytes, --merge-every joins two blocks,\n"
               "--close-after and --silent-after\n"
               "count blocks per connection (0: close at once / never send).\n"
               "\n"
               "Replay (--replay-arrivals FILE): the recording of kvalvy --record-arrivals FILE\n"
               "is played instead of a scenario. The first display that connects gets the\n"
               "recording's first connection, the next one the second, and so on: each arrival\n"
               "as one piece, with the recorded gaps, and a close where the display lost the\n"
               "connection. With --exit-at-end the feed exits once all are played.\n")
        .arg(scenarioList());
}

OptionsResult parseOptions(const QStringList& arguments) {
    OptionsResult result;
    FeedOptions& o = result.options;

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays the results server's side of the Kvalvy link: listens on TCP and pushes\n"
                       "squad-list blocks to every display that connects. It never reads what the\n"
                       "displays send."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Show the version and exit."));
    const QCommandLineOption address(
        QStringLiteral("address"),
        QStringLiteral("Listen on this IP address; \"any\" for all (default 127.0.0.1)."),
        QStringLiteral("IP"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Listen on this TCP port; 0 picks a free one (default 34587)."),
        QStringLiteral("PORT"));
    const QCommandLineOption scenario(
        QStringLiteral("scenario"), QStringLiteral("Play this built-in scenario (default demo; list below)."),
        QStringLiteral("NAME"));
    const QCommandLineOption file(QStringLiteral("file"),
                                  QStringLiteral("Play this scenario file (format below)."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption interval(
        QStringLiteral("interval"),
        QStringLiteral("Pause between two blocks of a built-in scenario, and between two blocks of a "
                       "file that have no pause line between them (default 2)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption loop(QStringLiteral("loop"),
                                  QStringLiteral("Play the scenario again and again."));
    const QCommandLineOption exitAtEnd(
        QStringLiteral("exit-at-end"),
        QStringLiteral("At the end close the connections and exit (default: stay idle)."));
    const QCommandLineOption joinDelay(
        QStringLiteral("join-delay"),
        QStringLiteral(
            "Milliseconds from a display's connection to its first block (default 1000; 0 = at once)."),
        QStringLiteral("MS"));
    const QCommandLineOption startNow(
        QStringLiteral("start-now"),
        QStringLiteral("Start the scenario at once, not at the first connection."));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Send each block in N pieces, --split-pause apart."),
                                   QStringLiteral("N"));
    const QCommandLineOption bytewise(QStringLiteral("bytewise"),
                                      QStringLiteral("Send each block byte by byte, --split-pause apart."));
    const QCommandLineOption splitPause(
        QStringLiteral("split-pause"),
        QStringLiteral("Milliseconds between two pieces (default 50 for --split, 2 for --bytewise)."),
        QStringLiteral("MS"));
    const QCommandLineOption encoding(
        QStringLiteral("encoding"),
        QStringLiteral("Character encoding on the wire: utf8 (default) or cp1252."), QStringLiteral("NAME"));
    const QCommandLineOption closeAfter(QStringLiteral("close-after"),
                                        QStringLiteral("Close each connection after it got K blocks."),
                                        QStringLiteral("K"));
    const QCommandLineOption silentAfter(
        QStringLiteral("silent-after"),
        QStringLiteral("Keep each connection open but send nothing after K blocks."), QStringLiteral("K"));
    const QCommandLineOption mergeEvery(
        QStringLiteral("merge-every"),
        QStringLiteral("Send every Nth block in one piece with the block after it (two blocks in one "
                       "arrival)."),
        QStringLiteral("N"));
    const QCommandLineOption malformed(
        QStringLiteral("malformed"),
        QStringLiteral("Spoil every header: missing-fields (only fields 0-2), letter-squad (squad \"A\"), "
                       "squad-overflow (squad 70000)."),
        QStringLiteral("KIND"));
    const QCommandLineOption longLines(
        QStringLiteral("long-lines"),
        QStringLiteral("Pad every data line to 20 fields (the display holds 17)."));
    const QCommandLineOption dump(QStringLiteral("dump"),
                                  QStringLiteral("Print the scenario in the file format and exit."));
    const QCommandLineOption quiet(QStringLiteral("quiet"), QStringLiteral("Log nothing but errors."));
    const QCommandLineOption closeMidLine(
        QStringLiteral("close-mid-line"),
        QStringLiteral("With --close-after: send half of a lane line before each close, so that the "
                       "connection ends in the middle of a line."));
    const QCommandLineOption firstPiece(
        QStringLiteral("first-piece"),
        QStringLiteral("Give a display that joins its first block with the first N bytes alone, the rest "
                       "--split-pause later."),
        QStringLiteral("N"));
    const QCommandLineOption replayArrivals(
        QStringLiteral("replay-arrivals"),
        QStringLiteral("Play back what kvalvy --record-arrivals FILE recorded: each display that "
                       "connects gets the next recorded connection, in the same pieces and gaps."),
        QStringLiteral("FILE"));
    parser.addOptions({help,     version,        address,      port,       scenario,  file,      interval,
                       loop,     exitAtEnd,      startNow,     joinDelay,  split,     bytewise,  splitPause,
                       encoding, closeAfter,     silentAfter,  mergeEvery, malformed, longLines, dump,
                       quiet,    replayArrivals, closeMidLine, firstPiece});

    const auto fail = [&result](const QString& message) {
        result.outcome = OptionsResult::Outcome::Error;
        result.text = message;
        return result;
    };

    if (!parser.parse(arguments)) {
        return fail(parser.errorText());
    }
    if (parser.isSet(help)) {
        result.outcome = OptionsResult::Outcome::Help;
        QString text = parser.helpText();
        // "Usage: /path/to/kvalvy-feed [options]" names the program plainly.
        const qsizetype usageEnd = text.indexOf(QStringLiteral(" [options]"));
        if (text.startsWith(QStringLiteral("Usage: ")) && usageEnd > 0) {
            text.replace(0, usageEnd, QStringLiteral("Usage: kvalvy-feed"));
        }
        result.text = text + QLatin1Char('\n') + helpEpilogue();
        return result;
    }
    if (parser.isSet(version)) {
        result.outcome = OptionsResult::Outcome::Version;
        result.text = QStringLiteral("kvalvy-feed " KVALVY_FEED_VERSION);
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(QStringLiteral("unexpected argument \"%1\"; see --help")
                        .arg(parser.positionalArguments().first()));
    }

    if (parser.isSet(address)) {
        const QString text = parser.value(address).trimmed();
        if (text.compare(QStringLiteral("any"), Qt::CaseInsensitive) == 0) {
            o.address = QHostAddress(QHostAddress::Any);
        } else if (text.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
            o.address = QHostAddress(QHostAddress::LocalHost);
        } else if (!o.address.setAddress(text)) {
            return fail(QStringLiteral("--address: \"%1\" is no IP address (e.g. 127.0.0.1, 0.0.0.0 or any)")
                            .arg(text));
        }
        o.addressText = text;
    }
    if (parser.isSet(port)) {
        const auto value = parseCount(parser.value(port), 0, 65535);
        if (!value) {
            return fail(
                QStringLiteral("--port: \"%1\" is no port number from 0 to 65535").arg(parser.value(port)));
        }
        o.port = static_cast<quint16>(*value);
    }
    if (parser.isSet(replayArrivals)) {
        o.replayPath = parser.value(replayArrivals);
        if (o.replayPath.isEmpty()) {
            return fail(QStringLiteral("--replay-arrivals needs the recording's path"));
        }
        // The recording is what is played, as it came: nothing of a scenario goes with it.
        for (const QCommandLineOption* other :
             {&scenario, &file, &interval, &loop, &startNow, &joinDelay, &split, &bytewise, &splitPause,
              &encoding, &closeAfter, &silentAfter, &mergeEvery, &malformed, &longLines, &dump, &closeMidLine,
              &firstPiece}) {
            if (parser.isSet(*other)) {
                return fail(QStringLiteral("--replay-arrivals and --%1 exclude each other")
                                .arg(other->names().constFirst()));
            }
        }
    }
    if (parser.isSet(scenario) && parser.isSet(file)) {
        return fail(QStringLiteral("--scenario and --file exclude each other"));
    }
    if (parser.isSet(scenario)) {
        o.scenarioName = parser.value(scenario).trimmed();
        bool known = false;
        for (const BuiltinInfo& info : builtinScenarios()) {
            known = known || info.name == o.scenarioName;
        }
        if (!known) {
            return fail(QStringLiteral("--scenario: no scenario \"%1\"; the scenarios are:\n%2")
                            .arg(o.scenarioName, scenarioList()));
        }
    }
    if (parser.isSet(file)) {
        o.filePath = parser.value(file);
        if (o.filePath.isEmpty()) {
            return fail(QStringLiteral("--file needs a path"));
        }
    }
    if (parser.isSet(interval)) {
        const auto ms = parseSeconds(parser.value(interval), 3'600'000);
        if (!ms) {
            return fail(QStringLiteral("--interval: \"%1\" is no number of seconds from 0 to 3600")
                            .arg(parser.value(interval)));
        }
        o.intervalMs = *ms;
    }
    o.player.defaultPauseMs = o.intervalMs;
    o.player.loop = parser.isSet(loop);
    o.server.exitAtEnd = parser.isSet(exitAtEnd);
    if (o.player.loop && o.server.exitAtEnd) {
        return fail(QStringLiteral("--loop and --exit-at-end exclude each other"));
    }
    o.server.waitForClient = !parser.isSet(startNow);
    if (parser.isSet(joinDelay)) {
        const auto ms = parseCount(parser.value(joinDelay), 0, 60'000);
        if (!ms) {
            return fail(QStringLiteral("--join-delay: \"%1\" is no number of milliseconds from 0 to 60000")
                            .arg(parser.value(joinDelay)));
        }
        o.server.joinDelayMs = *ms;
    }

    if (parser.isSet(split) && parser.isSet(bytewise)) {
        return fail(QStringLiteral("--split and --bytewise exclude each other"));
    }
    if (parser.isSet(split)) {
        const auto n = parseCount(parser.value(split), 1, 1'000'000);
        if (!n) {
            return fail(QStringLiteral("--split: \"%1\" is no number of pieces (1 or more)")
                            .arg(parser.value(split)));
        }
        o.player.pieces = *n;
    }
    o.player.bytewise = parser.isSet(bytewise);
    o.player.piecePauseMs = o.player.bytewise ? 2 : 50;
    if (parser.isSet(splitPause)) {
        const auto ms = parseCount(parser.value(splitPause), 0, 60'000);
        if (!ms) {
            return fail(QStringLiteral("--split-pause: \"%1\" is no number of milliseconds from 0 to 60000")
                            .arg(parser.value(splitPause)));
        }
        o.player.piecePauseMs = *ms;
    }
    if (parser.isSet(encoding)) {
        const auto value = encodingFromName(parser.value(encoding));
        if (!value) {
            return fail(
                QStringLiteral("--encoding: \"%1\" is neither utf8 nor cp1252").arg(parser.value(encoding)));
        }
        o.player.encoding = *value;
    }
    // A count of blocks from `least` on, into `target` when the option is given; false after an error.
    const auto blockCount = [&](const QCommandLineOption& option, int least, const QString& range,
                                int& target) {
        if (!parser.isSet(option)) {
            return true;
        }
        const auto k = parseCount(parser.value(option), least, 1'000'000'000);
        if (!k) {
            fail(QStringLiteral("--%1: \"%2\" is no number of blocks (%3)")
                     .arg(option.names().constFirst(), parser.value(option), range));
            return false;
        }
        target = *k;
        return true;
    };
    if (!blockCount(closeAfter, 0, QStringLiteral("0 or more"), o.server.closeAfter) ||
        !blockCount(silentAfter, 0, QStringLiteral("0 or more"), o.server.silentAfter) ||
        !blockCount(mergeEvery, 2, QStringLiteral("2 or more"), o.player.mergeEvery)) {
        return result;
    }
    if (parser.isSet(malformed)) {
        const auto kind = malformedFromName(parser.value(malformed));
        if (!kind) {
            return fail(
                QStringLiteral("--malformed: \"%1\" is none of missing-fields, letter-squad, squad-overflow")
                    .arg(parser.value(malformed)));
        }
        o.player.faults.malformed = *kind;
    }
    o.player.faults.longLines = parser.isSet(longLines);
    o.server.closeMidLine = parser.isSet(closeMidLine);
    if (o.server.closeMidLine && o.server.closeAfter < 1) {
        return fail(QStringLiteral("--close-mid-line needs --close-after with 1 or more blocks"));
    }
    if (parser.isSet(firstPiece)) {
        const auto n = parseCount(parser.value(firstPiece), 1, 1'000'000);
        if (!n) {
            return fail(QStringLiteral("--first-piece: \"%1\" is no number of bytes (1 or more)")
                            .arg(parser.value(firstPiece)));
        }
        o.server.firstPieceBytes = *n;
    }
    o.dump = parser.isSet(dump);
    o.quiet = parser.isSet(quiet);
    result.outcome = OptionsResult::Outcome::Run;
    return result;
}

} // namespace feed
