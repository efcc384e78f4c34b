// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "link/connection.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of a run. Every option is off or unset by default: a start without
// options is the ordinary start, where the operator types the server and presses "&Anslut".
struct CommandLineOptions {
    static constexpr quint16 DefaultServerPort = Connection::ServerPort;

    // Typed into the settings window's server box at start.
    std::optional<QString> server;
    // The results server's port.
    quint16 port = DefaultServerPort;
    // Presses "&Anslut" once the settings window is up.
    bool connect = false;
    bool fullscreen = false;
    // The web view's port, and the address it listens on (all interfaces unless given).
    std::optional<quint16> webPort;
    QHostAddress webBind = QHostAddress(QHostAddress::Any);
    // The list's answers may be kept a second by a web cache in front (nginx).
    bool webPublic = false;
    // The reverse proxy in front of the web view: its connections have no per-address cap.
    QHostAddress webProxy;
    // A folder that gets the page and list.json at every change, for a static mirror.
    QString publishDir;
    // Where every arrival from the server is recorded (link/arrival_recorder.h); none by default.
    std::optional<QString> recordArrivals;
};

struct CommandLineResult {
    // KioskCheck: print what a kiosk start would use (app/kiosk_check.h) and exit.
    enum class Outcome { Run, Help, Version, Error, KioskCheck };
    Outcome outcome = Outcome::Error;
    CommandLineOptions options;
    // Help: the help text; Version: the version line; Error: what was wrong, in one line.
    QString text;
};

// Reads the arguments as the process got them, the program's name first. Needs no application
// object and no display, so that --help, --version and a wrong option never start one. The
// toolkit's own options (-platform, -display, -style, ...) are let through for the toolkit.
[[nodiscard]] CommandLineResult parseCommandLine(const QStringList& arguments);

// "1.0.10", as --version prints it after the program's name.
[[nodiscard]] QString programVersion();
