// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/status_line.h"

#include "model/link_news.h"
#include "model/shown_list.h"
#include "platform/clock.h"
#include "platform/timer.h"

#include <QStringList>

#include <utility>

namespace {

const QString Separator = QStringLiteral(" · ");
const QString NoContact = QStringLiteral("Ingen kontakt med servern");

QString lastUpdateText(const QTime& time) {
    return QStringLiteral("Senast uppdaterad ") + time.toString(QStringLiteral("HH:mm:ss"));
}

QString pageText(int page, int pages) {
    return QStringLiteral("Sida %1 av %2").arg(page).arg(pages);
}

QString countdownText(int seconds) {
    return QStringLiteral("Nytt försök om %1 s").arg(seconds);
}

// Where the link stands, when that is news: nothing while connected with a list on screen.
QString linkText(const StatusFacts& facts) {
    using Link = StatusFacts::Link;
    switch (facts.link) {
    case Link::Connecting:
        return QStringLiteral("Ansluter till %1 …").arg(facts.server);
    case Link::Connected:
        return facts.lastUpdate ? QString() : QStringLiteral("Ansluten till %1").arg(facts.server);
    case Link::Lost:
        return NoContact + Separator + countdownText(facts.countdownSeconds);
    case Link::Reconnecting:
        return NoContact + Separator + QStringLiteral("Ansluter igen …");
    }
    return {};
}

} // namespace

QString listAgeText(qint64 seconds) {
    constexpr qint64 Minute = 60;
    constexpr qint64 Hour = 60 * Minute;
    if (seconds < Minute) {
        return {};
    }
    if (seconds < Hour) {
        return QStringLiteral("för %1 min sedan").arg(seconds / Minute);
    }
    const qint64 minutes = (seconds % Hour) / Minute;
    if (minutes == 0) {
        return QStringLiteral("för %1 h sedan").arg(seconds / Hour);
    }
    return QStringLiteral("för %1 h %2 min sedan").arg(seconds / Hour).arg(minutes);
}

QString statusLineText(const StatusFacts& facts) {
    QStringList parts;
    if (const QString link = linkText(facts); !link.isEmpty()) {
        parts << link;
    }
    if (facts.lastUpdate && facts.listFromBeforeRestart) {
        parts << QStringLiteral("Lista från före omstarten");
    }
    if (facts.lastUpdate) {
        parts << lastUpdateText(*facts.lastUpdate);
        if (const QString age = listAgeText(facts.listAgeSeconds); !age.isEmpty()) {
            parts << age;
        }
    }
    if (facts.lastUpdate && facts.pages > 1) {
        parts << pageText(facts.page, facts.pages);
    }
    if (!facts.webAddress.isEmpty()) {
        parts << QStringLiteral("Listan i mobilen: ") + facts.webAddress;
    }
    return parts.join(Separator);
}

WaitingScreen waitingScreen(const QString& programName, const StatusFacts& facts) {
    WaitingScreen screen;
    screen.title = programName;
    if (facts.server.isEmpty()) {
        // Nothing to wait for until someone names the server.
        screen.detail = QStringLiteral("Ingen server angiven · Högerklicka för Inställningar");
        return screen;
    }
    screen.detail = facts.link == StatusFacts::Link::Connected
                        ? QStringLiteral("Väntar på skjutlagslistan från %1").arg(facts.server)
                        : QStringLiteral("Väntar på servern %1").arg(facts.server);
    return screen;
}

StatusLine::StatusLine(Clock& clock, std::function<QTime()> wallTime, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_wallTime(std::move(wallTime))
    , m_noticeTimer(std::make_unique<Timer>(clock, NoticeMs)) {
    m_noticeTimer->onTick = [this] {
        m_noticeTimer->setEnabled(false);
        m_notice.clear();
        tell();
    };
}

StatusLine::~StatusLine() = default;

void StatusLine::setWebAddress(const QString& address) {
    m_facts.webAddress = address;
    tell();
}

void StatusLine::connecting(const QString& server) {
    m_facts.link = StatusFacts::Link::Connecting;
    m_facts.server = server;
    tell();
}

void StatusLine::connected() {
    m_facts.link = StatusFacts::Link::Connected;
    m_facts.countdownSeconds = 0;
    tell();
}

void StatusLine::lost(int countdownSeconds) {
    m_facts.link = StatusFacts::Link::Lost;
    m_facts.countdownSeconds = countdownSeconds;
    tell();
}

void StatusLine::countdown(int secondsLeft) {
    m_facts.link = StatusFacts::Link::Lost;
    m_facts.countdownSeconds = secondsLeft;
    tell();
}

void StatusLine::reconnecting() {
    m_facts.link = StatusFacts::Link::Reconnecting;
    tell();
}

void StatusLine::follow(const model::LinkNews& link) {
    connect(&link, &model::LinkNews::changed, this, &StatusLine::followLink);
}

void StatusLine::follow(const model::ShownList& list) {
    connect(&list, &model::ShownList::listShown, this,
            [this, &list] { listShown(list.page(), list.pages()); });
    connect(&list, &model::ShownList::pageShown, this,
            [this, &list] { pageShown(list.page(), list.pages()); });
}

void StatusLine::followLink(const model::LinkReport& report) {
    switch (report.status) {
    case model::LinkStatus::Connecting:
        connecting(report.server);
        break;
    case model::LinkStatus::Connected:
        connected();
        break;
    case model::LinkStatus::Lost:
        // The countdown starts right after, from its full length.
        lost(report.secondsLeft);
        break;
    case model::LinkStatus::Countdown:
        countdown(report.secondsLeft);
        break;
    case model::LinkStatus::Reconnecting:
        reconnecting();
        break;
    }
}

void StatusLine::listShown(int page, int pages) {
    m_facts.lastUpdate = m_wallTime();
    m_facts.listFromBeforeRestart = false;
    m_facts.listAgeSeconds = 0;
    m_listShownAtMs = m_clock.now();
    pageShown(page, pages);
}

void StatusLine::oldListShown(const QTime& shownAt, qint64 ageSeconds, int page, int pages) {
    m_facts.lastUpdate = shownAt;
    m_facts.listFromBeforeRestart = true;
    m_facts.listAgeSeconds = qMax<qint64>(ageSeconds, 0);
    m_listShownAtMs = m_clock.now() - m_facts.listAgeSeconds * 1000;
    pageShown(page, pages);
}

void StatusLine::timePassed() {
    if (!m_facts.lastUpdate) {
        return;
    }
    const qint64 age = (m_clock.now() - m_listShownAtMs) / 1000;
    const bool told = listAgeText(age) != listAgeText(m_facts.listAgeSeconds);
    m_facts.listAgeSeconds = age;
    if (told) {
        tell();
    }
}

void StatusLine::pageShown(int page, int pages) {
    m_facts.page = page;
    m_facts.pages = pages;
    tell();
}

void StatusLine::notice(const QString& text) {
    m_notice = text.simplified();
    // A new notice stands for the whole time again.
    m_noticeTimer->setEnabled(false);
    m_noticeTimer->setEnabled(true);
    tell();
}

QString StatusLine::text() const {
    return m_notice.isEmpty() ? statusLineText(m_facts) : m_notice;
}

bool StatusLine::warning() const {
    const StatusFacts::Link link = m_facts.link;
    return !m_notice.isEmpty() || link == StatusFacts::Link::Lost ||
           link == StatusFacts::Link::Reconnecting || m_facts.listFromBeforeRestart;
}
