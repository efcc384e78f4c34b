// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_platform.h"
#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "link/reconnect.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using Fixture = ProgramFixture<StandInTcpPeer>;

QString countdown(int seconds) {
    return modAutoanslutningTCP::countdownCaption(seconds);
}

// Every caption set from a moment on, with its time.
QStringList captionsSince(const Fixture& f, qsizetype first) {
    QStringList shown;
    for (qsizetype i = first; i < f.windows.captions.size(); ++i) {
        shown.append(QStringLiteral("%1 %2").arg(f.windows.captionTimes.at(i)).arg(f.windows.captions.at(i)));
    }
    return shown;
}

// The times at which Connect was called, over a stretch of virtual seconds.
QList<qint64> connectTimes(Fixture& f, int seconds) {
    const qsizetype before = f.peer.connectTimes.size();
    f.fake.clock.advance(seconds * 1000);
    return f.peer.connectTimes.mid(before);
}

} // namespace

class ReconnectTest : public QObject {
    Q_OBJECT

private slots:
    void countsDownEverySecondThenConnects();
    void serverThatNeverAnswersIsTriedAboutEvery25Seconds();
    void brokenConnectionGivesUpFirstAttemptAtOnce();
    void closeWhileAListIsShownKeepsTheList();
    void successfulReconnectionShowsDisplayMaximised();
    void startingAgainRestartsTheCountAt20();
    void attemptClosesASocketThatIsNotClosed();
    void displayClosedWhileDownGetsItsColumnsBack();
    void statusObserverFollowsLossCountdownAndReconnection_data();
    void statusObserverFollowsLossCountdownAndReconnection();
};

void ReconnectTest::countsDownEverySecondThenConnects() {
    Fixture f;
    f.peer.answerConnect = true;
    f.program.link().reconnection().StartaAutoanslutning();
    f.fake.clock.advance(20000);

    QStringList expected{QStringLiteral("0 ") + countdown(20)};
    for (int s = 19; s >= 0; --s) {
        expected.append(QStringLiteral("%1 %2").arg((20 - s) * 1000).arg(countdown(s)));
    }
    expected.append(QStringLiteral("20000 ") + modAutoanslutningTCP::connectingCaption());
    expected.append(QStringLiteral("20000 Kvalnet Klient"));
    QCOMPARE(captionsSince(f, 0), expected);
    QCOMPARE(f.peer.connects, 1);
    QVERIFY(!f.program.link().tmrOmns().Enabled());
}

void ReconnectTest::serverThatNeverAnswersIsTriedAboutEvery25Seconds() {
    Fixture f;
    f.program.link().reconnection().StartaAutoanslutning();
    QCOMPARE(connectTimes(f, 100), (QList<qint64>{20000, 45000, 70000, 95000}));
    QCOMPARE(f.windows.mainCaption(), countdown(20));
    QVERIFY(!f.program.link().state().blnAnsluten);
    QVERIFY(!f.program.link().tmrTimeoutTCP().Enabled());
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}

void ReconnectTest::brokenConnectionGivesUpFirstAttemptAtOnce() {
    Fixture f;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    f.peer.answerConnect = true;
    f.peer.connectionBreaks();
    QVERIFY(!f.program.link().state().blnAnsluten);

    const qsizetype before = f.windows.captions.size();
    QCOMPARE(connectTimes(f, 41), (QList<qint64>{20000, 40000}));
    // At 20 s the flag from the break fails the attempt at its first poll.
    const QStringList at20 = captionsSince(f, before).filter(QRegularExpression(QStringLiteral("^20000 ")));
    QCOMPARE(at20, (QStringList{QStringLiteral("20000 ") + countdown(0),
                                QStringLiteral("20000 ") + modAutoanslutningTCP::connectingCaption(),
                                QStringLiteral("20000 ") + countdown(20)}));
    QVERIFY(f.program.link().state().blnAnsluten);
    QCOMPARE(f.windows.mainCaption(), QStringLiteral("Kvalnet Klient"));
}

void ReconnectTest::closeWhileAListIsShownKeepsTheList() {
    Fixture f;
    f.windows.showDisplay();
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    f.peer.arrive(
        "Länsmästerskap|Sport|Dag 1|3|1\r\n1|Skytt Ett|K|D|Sport|60|98|97|99|100|96|95|0|0|394|585\r\n");
    f.fake.clock.advance(500);
    const QStringList lines = f.program.link().reception().arrRader();
    const QString caption = f.windows.host.caption();
    f.windows.grid.take();

    f.peer.serverCloses();
    f.fake.clock.advance(10000);
    QVERIFY(f.windows.grid.take().isEmpty());
    QCOMPARE(f.program.link().reception().arrRader(), lines);
    QCOMPARE(f.windows.host.caption(), caption);
    QVERIFY(f.windows.displayVisible);
    QCOMPARE(f.windows.mainCaption(), countdown(10));
    QVERIFY(!f.program.link().state().blnTimeoutTCP);
}

void ReconnectTest::successfulReconnectionShowsDisplayMaximised() {
    Fixture f;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    f.peer.serverCloses();
    f.peer.answerConnect = true;
    f.fake.clock.advance(20000);
    QVERIFY(f.program.link().state().blnAnsluten);
    QCOMPARE(f.windows.mainCaption(), QStringLiteral("Kvalnet Klient"));
    QVERIFY(f.windows.events.contains(QStringLiteral("showDisplay")));
    QCOMPARE(f.windows.events.last(), QStringLiteral("maximiseDisplay"));
    QVERIFY(!f.program.display().state().blnNyttRutnät);
    QVERIFY(!f.program.link().tmrOmns().Enabled());
    QVERIFY(!f.program.link().tmrTimeoutTCP().Enabled());
}

void ReconnectTest::startingAgainRestartsTheCountAt20() {
    Fixture f;
    f.program.link().reconnection().StartaAutoanslutning();
    f.fake.clock.advance(7000);
    QCOMPARE(f.windows.mainCaption(), countdown(13));
    f.program.link().reconnection().StartaAutoanslutning();
    QCOMPARE(f.windows.mainCaption(), countdown(20));
    QCOMPARE(connectTimes(f, 21), (QList<qint64>{27000}));
}

void ReconnectTest::attemptClosesASocketThatIsNotClosed() {
    Fixture f;
    f.peer.becomeConnected(); // a working connection the countdown did not know about
    f.peer.answerConnect = true;
    f.program.link().reconnection().StartaAutoanslutning();
    f.fake.clock.advance(20000);
    QCOMPARE(f.peer.closes, 1);
    QCOMPARE(f.peer.connects, 1);
}

QTEST_GUILESS_MAIN(ReconnectTest)
#include "test_reconnect.moc"

namespace {
QString statusText(LinkStatus status, int seconds) {
    switch (status) {
    case LinkStatus::Connecting:
        return QStringLiteral("connecting");
    case LinkStatus::Connected:
        return QStringLiteral("connected");
    case LinkStatus::Lost:
        return QStringLiteral("lost");
    case LinkStatus::Countdown:
        return QStringLiteral("countdown %1").arg(seconds);
    case LinkStatus::Reconnecting:
        return QStringLiteral("reconnecting");
    }
    return {};
}
} // namespace

void ReconnectTest::statusObserverFollowsLossCountdownAndReconnection_data() {
    QTest::addColumn<bool>("serverAnswers");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("server back: connected after the countdown")
        << true << QStringList{QStringLiteral("reconnecting"), QStringLiteral("connected")};
    QTest::newRow("server still away: the countdown starts again")
        << false << QStringList{QStringLiteral("reconnecting"), QStringLiteral("countdown 20")};
}

void ReconnectTest::statusObserverFollowsLossCountdownAndReconnection() {
    QFETCH(bool, serverAnswers);
    QFETCH(QStringList, after);
    Fixture f;
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    QStringList seen;
    const model::LinkNews& news = f.program.link().news();
    QObject::connect(&news, &model::LinkNews::changed, &news, [&seen](const model::LinkReport& report) {
        seen.append(statusText(report.status, report.secondsLeft));
    });
    f.peer.answerConnect = serverAnswers;
    f.peer.serverCloses();
    f.fake.clock.advance(20000 + (serverAnswers ? 0 : 5000));

    QStringList expected{QStringLiteral("lost")};
    for (int s = 20; s >= 1; --s) {
        expected.append(QStringLiteral("countdown %1").arg(s));
    }
    QCOMPARE(seen, expected + after);
}

void ReconnectTest::displayClosedWhileDownGetsItsColumnsBack() {
    Fixture f;
    f.windows.loadDisplay();
    f.peer.becomeConnected();
    f.program.link().state().blnAnsluten = true;
    const QByteArray block = "Länsmästerskap|Sport|Dag 1|3|1|0\r\n"
                             "1|Skytt Ett|Exempelklubben|D|Sport|60|98|97|99|100|96|95|0|0|394|585\r\n";
    f.peer.arrive(block);
    f.fake.clock.advance(500);
    QCOMPARE(f.windows.grid.columns.size(), 12);

    // The connection goes; the operator closes the list window; the reconnection loads it anew.
    f.peer.serverCloses();
    f.windows.closeDisplay();
    f.peer.answerConnect = true;
    f.fake.clock.advance(20000);
    QVERIFY(f.windows.displayVisible);
    f.peer.arrive(block);
    f.fake.clock.advance(500);

    QCOMPARE(f.windows.grid.columns.size(), 12);
    QCOMPARE(f.windows.grid.CellText(1, 2), QStringLiteral("Skytt Ett"));
    QCOMPARE(f.windows.grid.CellText(1, 12), QStringLiteral("585"));
    QVERIFY(f.fake.dialogs.shown.isEmpty());
}
