// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// kvalvy-feed: the results server's side of the Kvalvy link, for demonstration, testing and rehearsal.
// The logic lives in kvalvy_feed_lib; this file reads the options, loads the scenario and runs.

#include "feed/arrival_replay.h"
#include "feed/builtin_scenarios.h"
#include "feed/feed_server.h"
#include "feed/options.h"
#include "feed/player.h"
#include "feed/replay_server.h"
#include "feed/scenario_file.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

void printTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop, so that the sockets are closed in order.
void quitOnSignals(QCoreApplication& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app]() { app.exit(0); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

// The log, the listening socket and the line that says where: alike for a scenario and a recording.
template <typename Server> bool startListening(Server& server, const feed::FeedOptions& options) {
    if (!options.quiet) {
        server.setLog(
            [](const QString& line) { printTo(stderr, QStringLiteral("kvalvy-feed: %1\n").arg(line)); });
    }
    QString error;
    if (!server.listen(options.address, options.port, &error)) {
        printTo(stderr, QStringLiteral("kvalvy-feed: cannot listen on %1 port %2: %3\n")
                            .arg(options.addressText, QString::number(options.port), error));
        return false;
    }
    printTo(stdout, QStringLiteral("kvalvy-feed: listening on %1 port %2\n")
                        .arg(server.address().toString(), QString::number(server.port())));
    return true;
}

// --replay-arrivals: a recording instead of a scenario.
int replay(QCoreApplication& app, const feed::FeedOptions& options) {
    const feed::RecordingResult loaded = feed::loadRecording(options.replayPath);
    if (!loaded.ok) {
        printTo(stderr, QStringLiteral("kvalvy-feed: %1\n").arg(loaded.error));
        return 2;
    }
    feed::ReplayServer server(loaded.recording, options.server.exitAtEnd);
    if (!startListening(server, options)) {
        return 1;
    }
    if (!options.quiet) {
        printTo(stderr, QStringLiteral("kvalvy-feed: replaying %1, %2 connection(s)\n")
                            .arg(options.replayPath)
                            .arg(loaded.recording.connections.size()));
    }
    QObject::connect(&server, &feed::ReplayServer::finished, &app, [&app]() { app.exit(0); });
    quitOnSignals(app);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvalvy-feed"));

    const feed::OptionsResult parsed = feed::parseOptions(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case feed::OptionsResult::Outcome::Help:
    case feed::OptionsResult::Outcome::Version:
        printTo(stdout, parsed.text + QLatin1Char('\n'));
        return 0;
    case feed::OptionsResult::Outcome::Error:
        printTo(stderr, QStringLiteral("kvalvy-feed: %1\n").arg(parsed.text));
        return 2;
    case feed::OptionsResult::Outcome::Run:
        break;
    }
    const feed::FeedOptions& options = parsed.options;
    if (!options.replayPath.isEmpty()) {
        return replay(app, options);
    }

    feed::Scenario scenario;
    if (!options.filePath.isEmpty()) {
        const feed::ParseResult loaded = feed::loadScenarioFile(options.filePath);
        for (const QString& warning : loaded.warnings) {
            printTo(stderr, QStringLiteral("kvalvy-feed: warning: %1\n").arg(warning));
        }
        if (!loaded.ok) {
            printTo(stderr, QStringLiteral("kvalvy-feed: %1\n").arg(loaded.error));
            return 2;
        }
        scenario = loaded.scenario;
    } else {
        scenario = *feed::builtinScenario(options.scenarioName, options.intervalMs);
    }

    if (options.dump) {
        printTo(stdout, feed::scenarioToText(scenario));
        return 0;
    }

    if (options.player.loop) {
        // A round without any pause would send as fast as the sockets take it, for ever.
        feed::PlayerOptions once = options.player;
        once.loop = false;
        feed::Player dryRun(scenario, once);
        qint64 roundMs = 0;
        for (feed::Action a = dryRun.nextAction(); a.kind != feed::Action::Kind::End;
             a = dryRun.nextAction()) {
            roundMs += a.kind == feed::Action::Kind::Pause ? a.pauseMs : 0;
        }
        if (roundMs == 0) {
            printTo(stderr,
                    QStringLiteral("kvalvy-feed: --loop needs a scenario that takes time: give --interval "
                                   "or pause lines above 0\n"));
            return 2;
        }
    }

    auto player = std::make_unique<feed::Player>(scenario, options.player);
    feed::FeedServer server(std::move(player), options.server);
    if (!startListening(server, options)) {
        return 1;
    }
    if (!options.quiet) {
        printTo(stderr,
                QStringLiteral("kvalvy-feed: scenario \"%1\", %2 block(s)%3\n")
                    .arg(scenario.name, QString::number(scenario.blockCount()),
                         options.server.waitForClient ? QStringLiteral(", starting at the first connection")
                                                      : QString()));
    }

    QObject::connect(&server, &feed::FeedServer::finished, &app, [&app]() { app.exit(0); });
    quitOnSignals(app);
    server.start();
    return QCoreApplication::exec();
}
