// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QObject>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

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
    // Where spectators' phones find the list, while the web view is on; empty otherwise.
    QString webAddress;
    // How long ago the list on screen reached it, in seconds: told once a minute or more.
    qint64 listAgeSeconds = 0;
    // The list on screen is the one kept from before the program last started, not yet replaced
    // by one from the server: old, whatever its time says.
    bool listFromBeforeRestart = false;
};

// The age of the list on screen, as the status line tells it: nothing under a minute, then
// "för 12 min sedan", "för 2 h 5 min sedan".
[[nodiscard]] QString listAgeText(qint64 seconds);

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

class Clock;
class Timer;
namespace model {
class LinkNews;
struct LinkReport;
class ShownList;
} // namespace model

// The status line as it follows the link and the display through a run: the facts kept up to
// date by the events below, and for a while a notice in place of them (what would have been a
// message box over the audience's list). Tells changed() whenever its text may have changed.
class StatusLine final : public QObject {
    Q_OBJECT

public:
    // How long a notice stands in place of the line.
    static constexpr int NoticeMs = 10000;

    // wallTime gives the time of day that a list reaching the screen is stamped with.
    StatusLine(Clock& clock, std::function<QTime()> wallTime, QObject* parent = nullptr);
    ~StatusLine() override;
    StatusLine(const StatusLine&) = delete;
    StatusLine& operator=(const StatusLine&) = delete;

    // Follows the link's news and the list on screen from now on.
    void follow(const model::LinkNews& link);
    void follow(const model::ShownList& list);

    // A run on a clock of its own (a test's) tells the time of day from it.
    void setWallTime(std::function<QTime()> wallTime) { m_wallTime = std::move(wallTime); }

    // The link.
    void connecting(const QString& server);
    void connected();
    void lost(int countdownSeconds);
    void countdown(int secondsLeft);
    void reconnecting();

    // The display: a list reached the screen; the page timer brought another page into view.
    void listShown(int page, int pages);
    // The list kept from before the restart is on screen: it reached the screen at shownAt (time
    // of day), ageSeconds ago.
    void oldListShown(const QTime& shownAt, qint64 ageSeconds, int page, int pages);
    // Time has passed: the list's age, once it shows, follows it.
    void timePassed();
    void pageShown(int page, int pages);

    // The web view: where phones find the list, or empty when it is off.
    void setWebAddress(const QString& address);

    // Shown in place of the line for NoticeMs; line breaks become spaces.
    void notice(const QString& text);

    [[nodiscard]] QString text() const;
    [[nodiscard]] const StatusFacts& facts() const { return m_facts; }
    // No list has reached the screen in this run: the waiting screen stands in for it.
    [[nodiscard]] bool waitingForList() const { return !m_facts.lastUpdate.has_value(); }
    // The line warns: the connection is lost, or a notice stands in.
    [[nodiscard]] bool warning() const;

signals:
    void changed();

private:
    void tell() { emit changed(); }
    void followLink(const model::LinkReport& report);

    Clock& m_clock;
    std::function<QTime()> m_wallTime;
    StatusFacts m_facts;
    // When the list on screen reached it, on the clock.
    qint64 m_listShownAtMs = 0;
    QString m_notice;
    std::unique_ptr<Timer> m_noticeTimer;
};
