#pragma once

#include <QString>
#include <QTime>

#include <optional>

// What the status line on the display tells the hall: whether the list on screen is current,
// when it last changed, and which page of it is showing. Plain facts in, Swedish text out.
struct StatusFacts {
    enum class Link {
        // The first connect of this run is under way.
        Connecting,
        Connected,
        // The connection is gone; the reconnection counts down.
        Lost,
        // The countdown is over and the program is connecting again.
        Reconnecting,
    };
    Link link = Link::Connecting;
    // The server's computer name or IP address, as the operator gave it.
    QString server;
    // The time of day at which the latest block reached the screen; none before the first.
    std::optional<QTime> lastUpdate;
    // Seconds left of the reconnection countdown, while the connection is lost.
    int countdownSeconds = 0;
    // The page on screen and the pages of the list; a list that fits one page shows no page.
    int page = 1;
    int pages = 1;
};

// The line below the list, e.g. "Senast uppdaterad 14:32:05 · Sida 1 av 3", or, once the
// connection is lost, "Ingen kontakt med servern · Nytt försök om 12 s · Senast uppdaterad
// 14:32:05", so that old results are never taken for live ones.
[[nodiscard]] QString statusLineText(const StatusFacts& facts);

// What the display shows instead of an empty screen while there is no list yet: the program's
// name, and the server it waits for.
struct WaitingScreen {
    QString title;
    QString detail;
};
[[nodiscard]] WaitingScreen waitingScreen(const QString& programName, const StatusFacts& facts);
