// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

class ServerLink;

// Automatic reconnection: a 20 s countdown in the main window's caption, then one attempt, for
// as long as it takes.
class modAutoanslutningTCP {
public:
    static constexpr int CountdownSeconds = 20;
    static constexpr int TickMs = 1000;

    explicit modAutoanslutningTCP(ServerLink& link);

    void StartaAutoanslutning();
    void AutoanslutTCP();
    // The tick of the main window's tmrOmns.
    void tmrOmns_Timer();

    [[nodiscard]] static QString countdownCaption(int seconds);
    [[nodiscard]] static QString connectingCaption();
    // The main window's own caption, "Kvalnet Klient"; the other two begin with it.
    [[nodiscard]] static QString normalCaption();

private:
    // The countdown starts again from the top.
    void restartCountdown();

    ServerLink& m_link;
};
