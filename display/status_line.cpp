#include "display/status_line.h"

#include <QStringList>

namespace {

const QString Separator = QStringLiteral(" · ");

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
        return QStringLiteral("Ingen kontakt med servern") + Separator +
               countdownText(facts.countdownSeconds);
    case Link::Reconnecting:
        return QStringLiteral("Ingen kontakt med servern") + Separator + QStringLiteral("Ansluter igen …");
    }
    return {};
}

} // namespace

QString statusLineText(const StatusFacts& facts) {
    QStringList parts;
    if (const QString link = linkText(facts); !link.isEmpty()) {
        parts << link;
    }
    if (facts.lastUpdate) {
        parts << lastUpdateText(*facts.lastUpdate);
    }
    if (facts.lastUpdate && facts.pages > 1) {
        parts << pageText(facts.page, facts.pages);
    }
    return parts.join(Separator);
}

WaitingScreen waitingScreen(const QString& programName, const StatusFacts& facts) {
    WaitingScreen screen;
    screen.title = programName;
    screen.detail = facts.link == StatusFacts::Link::Connected
                        ? QStringLiteral("Väntar på skjutlagslistan från %1").arg(facts.server)
                        : QStringLiteral("Väntar på servern %1").arg(facts.server);
    return screen;
}
