// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "feed/feed_server.h"
#include "feed/player.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace feed {

inline constexpr quint16 kDefaultPort = 34587;

struct FeedOptions {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    QString addressText = QStringLiteral("127.0.0.1");
    quint16 port = kDefaultPort;
    QString scenarioName = QStringLiteral("demo"); // when filePath is empty
    QString filePath;
    // --replay-arrivals: play this recording of kvalvy --record-arrivals instead of a scenario.
    QString replayPath;
    int intervalMs = 2000;
    PlayerOptions player;
    ServerOptions server;
    bool dump = false; // write the scenario in the file format to stdout and exit
    bool quiet = false;
};

struct OptionsResult {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Error;
    FeedOptions options;
    QString text; // Help: the help text; Version: the version line; Error: the message
};

// `arguments` as QCoreApplication::arguments() gives them, the program's name first.
[[nodiscard]] OptionsResult parseOptions(const QStringList& arguments);

// The scenario file format and the other notes that --help prints after the options.
[[nodiscard]] QString helpEpilogue();

} // namespace feed
