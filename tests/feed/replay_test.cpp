// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// --replay-arrivals: the recording read back, and the steps of each connection in virtual time
// (pauses added up, never slept).

#include "feed/arrival_replay.h"

#include <QTest>

using namespace feed;

Q_DECLARE_METATYPE(QList<feed::ReplayStep>)
Q_DECLARE_METATYPE(QList<QList<feed::ReplayStep>>)

namespace {

ReplayStep pause(int ms) {
    return {ReplayStep::Kind::Pause, ms, {}};
}
ReplayStep send(const QByteArray& bytes) {
    return {ReplayStep::Kind::Send, 0, bytes};
}
const ReplayStep Close{ReplayStep::Kind::Close, 0, {}};
const ReplayStep End{ReplayStep::Kind::End, 0, {}};

const QByteArray Header = "# kvalvy arrivals 1\n# recording began 2026-12-20T14:03:05.120+01:00\n";

} // namespace

namespace QTest {
template <> char* toString(const QList<feed::ReplayStep>& steps) {
    QStringList parts;
    for (const ReplayStep& step : steps) {
        switch (step.kind) {
        case ReplayStep::Kind::Pause:
            parts << QStringLiteral("pause %1").arg(step.pauseMs);
            break;
        case ReplayStep::Kind::Send:
            parts << QStringLiteral("send ") + QString::fromLatin1(step.bytes.toPercentEncoding());
            break;
        case ReplayStep::Kind::Close:
            parts << QStringLiteral("close");
            break;
        case ReplayStep::Kind::End:
            parts << QStringLiteral("end");
            break;
        }
    }
    return qstrdup(qPrintable(parts.join(QStringLiteral(", "))));
}
} // namespace QTest

class ReplayTest : public QObject {
    Q_OBJECT

private slots:
    void stepsOfEachConnection_data();
    void stepsOfEachConnection();
    void refusesWhatIsNoRecording_data();
    void refusesWhatIsNoRecording();
};

void ReplayTest::stepsOfEachConnection_data() {
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<QList<QList<ReplayStep>>>("steps");

    QTest::newRow("one connection: its pieces with their gaps, then it stays open")
        << QByteArray(Header + "connect 1 0\n"
                               "arrival 1 1500 Tv%C3%A4vling|Sport|Dag 1|3|1|0|52%0D%0A1|Anna|K|C1|Spo\n"
                               "arrival 1 1520 rt|60|0|0|0|0|0|0|0|0|0|0%0D%0A\n"
                               "arrival 1 31520 %25 and a last blank%20\n")
        << QList<QList<ReplayStep>>{
               {pause(1500), send("Tv\xc3\xa4vling|Sport|Dag 1|3|1|0|52\r\n1|Anna|K|C1|Spo"), pause(20),
                send("rt|60|0|0|0|0|0|0|0|0|0|0\r\n"), pause(30000), send("% and a last blank "), End}};
    QTest::newRow("a lost connection closes as long after as the display took to notice")
        << QByteArray(Header + "connect 1 0\narrival 1 100 4|Avbruten|Kl\nlost 1 350\n"
                               "connect 2 20400\narrival 2 20404 Tv%C3\narrival 2 20450 %A4vling\n")
        << QList<QList<ReplayStep>>{{pause(100), send("4|Avbruten|Kl"), pause(250), Close},
                                    {pause(4), send("Tv\xc3"), pause(46), send("\xa4vling"), End}};
    QTest::newRow("failed connects leave nothing to play; two arrivals at once are two pieces")
        << QByteArray(Header + "connect 1 0\nconnect 2 25000\nconnect 3 50000\n"
                               "arrival 3 50001 A\narrival 3 50001 B\n")
        << QList<QList<ReplayStep>>{{pause(1), send("A"), send("B"), End}};
    QTest::newRow("a connection followed by another without a loss closes at once; CR LF files read")
        << QByteArray(Header + "connect 1 0\r\narrival 1 10 x\r\nconnect 2 20\r\narrival 2 20 y\r\n")
        << QList<QList<ReplayStep>>{{pause(10), send("x"), Close}, {send("y"), End}};
    QTest::newRow("an empty arrival, an editor's lost last blank")
        << QByteArray(Header + "connect 1 0\narrival 1 5 \narrival 1 6\nlost 1 6\n")
        << QList<QList<ReplayStep>>{{pause(5), send(""), pause(1), send(""), Close}};
}

void ReplayTest::stepsOfEachConnection() {
    QFETCH(QByteArray, recording);
    QFETCH(QList<QList<ReplayStep>>, steps);
    const RecordingResult read = parseRecording(recording, QStringLiteral("hall.arrivals"));
    QVERIFY2(read.ok, qPrintable(read.error));
    QList<QList<ReplayStep>> played;
    for (qsizetype i = 0; i < read.recording.connections.size(); ++i) {
        played.append(replaySteps(read.recording.connections[i], i + 1 == read.recording.connections.size()));
    }
    QCOMPARE(played.size(), steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QCOMPARE(played[i], steps[i]);
    }
}

void ReplayTest::refusesWhatIsNoRecording_data() {
    QTest::addColumn<QByteArray>("recording");
    QTest::addColumn<QString>("error");
    QTest::newRow("an arrival before any connect")
        << QByteArray(Header + "arrival 1 5 x\n")
        << QStringLiteral("hall.arrivals:3: connection 1 has no connect record before it");
    QTest::newRow("an unknown kind") << QByteArray(Header + "connect 1 0\nsent 1 5 x\n")
                                     << QStringLiteral("hall.arrivals:4: unknown record \"sent\" (connect, "
                                                       "arrival or lost)");
    QTest::newRow("time going back") << QByteArray(Header + "connect 1 100\narrival 1 50 x\n")
                                     << QStringLiteral(
                                            "hall.arrivals:4: a record earlier than the one before it");
    QTest::newRow("a cut escape") << QByteArray(Header + "connect 1 0\narrival 1 5 ab%0\n")
                                  << QStringLiteral(
                                         "hall.arrivals:4: a \"%\" without two hexadecimal digits");
    QTest::newRow("no number") << QByteArray(Header + "connect one 0\n")
                               << QStringLiteral(
                                      "hall.arrivals:3: the connection and the milliseconds must be "
                                      "whole numbers");
    QTest::newRow("nothing to play") << QByteArray(Header + "connect 1 0\n")
                                     << QStringLiteral(
                                            "hall.arrivals: no connection with arrivals in the recording");
}

void ReplayTest::refusesWhatIsNoRecording() {
    QFETCH(QByteArray, recording);
    QFETCH(QString, error);
    const RecordingResult read = parseRecording(recording, QStringLiteral("hall.arrivals"));
    QVERIFY(!read.ok);
    QCOMPARE(read.error, error);
}

QTEST_GUILESS_MAIN(ReplayTest)
#include "replay_test.moc"
