// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "model/connect_outcome.h"

#include <QString>

#include <functional>

class ServerLink;
class Timer;

// The connection to the results server: the connect sequence of the settings window, the wait
// that it shares with the reconnection, reception, and the lost connection.
class Connection {
public:
    static constexpr int ServerPort = 34587;
    static constexpr int YieldsPerPoll = 6;
    static constexpr int TimeoutMs = 5000;

    using Outcome = model::ConnectOutcome;

    explicit Connection(ServerLink& link);

    // The settings window's connect: the name test, Connect, the wait and its outcome. showWaiting
    // runs once the connect has started, for the window to tell the operator and lock its button.
    [[nodiscard]] Outcome connectFromSettings(const QString& serverName, Timer& tmrTimeoutTCP,
                                              const std::function<void()>& showWaiting);

    // The results server's port. Always ServerPort in the program; a test points it at a server
    // of its own.
    [[nodiscard]] int serverPort() const { return m_serverPort; }
    void setServerPort(int port) { m_serverPort = port; }

    // Polls the socket's state and blnTimeoutTCP until it is connected or the flag is up.
    void waitForConnect();

    // A connect begins: the new connection starts with nothing received, and what arrives before
    // its start is over is held for the display instead of being refused.
    void beginConnect();
    // The wait of a connect is over; a held block goes to the display if it is up.
    void startOver();
    // The display window has been shown after a connect: a block held for it goes to it now.
    void displayCameUp();

    // A connect time-out ticked: the running attempt is over (blnTimeoutTCP).
    void timedOut();
    // The settings are stored: a failed attempt no longer keeps the display from showing.
    void attemptSettled();

    // The socket's events.
    void tcpPeer_DataArrival(qint64 bytesTotal);
    void tcpPeer_Close();
    void tcpPeer_Error(int number, const QString& description);

    // The texts of the link's boxes.
    static inline const QString NameMissingText = QStringLiteral("Du måste fylla i datornamnet på servern!");
    static inline const QString NameMissingTitle = QStringLiteral("Tomma fält");
    static inline const QString DisplayMissingText =
        QStringLiteral("Åskådarbilden måste vara framme för att kunna visa data!");
    static inline const QString DisplayMissingTitle = QStringLiteral("Fel");

private:
    [[nodiscard]] bool waitIsOver() const;
    // The connection is gone; a failure also ends a connect attempt that may be running.
    void lost(bool failed);

    // The block is for the display: its refresh is armed, or, with no display up, it is held
    // during a connection's start and refused after it.
    void handOver(qsizetype arrivalBytes);

    ServerLink& m_link;
    int m_serverPort = ServerPort;
    // A connect's wait is running.
    bool m_starting = false;
    // A block came during the start, with no display up to show it.
    bool m_held = false;
};
