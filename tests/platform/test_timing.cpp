// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/timer.h"

#include <QList>
#include <QTest>

#include <functional>

// When each timer ticked, in virtual milliseconds.
struct TickLog {
    VirtualClock& clock;
    QList<qint64> ticks;
    std::function<void()> recorder() {
        return [this] {
            ticks.append(clock.now());
        };
    }
};

class TimingTest : public QObject {
    Q_OBJECT

private slots:
    void enabledTimerTicksEveryInterval();
    void enablingARunningTimerDoesNotRestartIt();
    void disablingAndEnablingRestartsTheCount();
    void intervalChangeRestartsButSameIntervalDoesNot();
    void intervalZeroNeverTicks();
    void reEnabledInsideItsTickFallsOneIntervalLater();
    void ticksFireInTimeOrderAcrossTimers();
    void virtualYieldNeverMovesTheClock();
    void virtualWaitMovesToTheNextTick();
    void destroyedTimerNeverTicks();
};

void TimingTest::enabledTimerTicksEveryInterval() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 1000, true);
    timer.onTick = log.recorder();
    clock.advance(3500);
    QCOMPARE(log.ticks, (QList<qint64>{1000, 2000, 3000}));
}

void TimingTest::enablingARunningTimerDoesNotRestartIt() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 500);
    timer.onTick = [&] {
        log.ticks.append(clock.now());
        timer.setEnabled(false);
    };
    timer.setEnabled(true);
    clock.advance(300);
    timer.setEnabled(true); // a steady stream of enables cannot hold the tick off
    clock.advance(300);
    QCOMPARE(log.ticks, (QList<qint64>{500}));
}

void TimingTest::disablingAndEnablingRestartsTheCount() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 500, true);
    timer.onTick = log.recorder();
    clock.advance(300);
    timer.setEnabled(false);
    timer.setEnabled(true);
    clock.advance(600);
    QCOMPARE(log.ticks, (QList<qint64>{800}));
}

void TimingTest::intervalChangeRestartsButSameIntervalDoesNot() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 30000, true);
    timer.onTick = log.recorder();
    clock.advance(20000);
    timer.setInterval(30000);
    clock.advance(10000);
    timer.setInterval(5000);
    clock.advance(5000);
    QCOMPARE(log.ticks, (QList<qint64>{30000, 35000}));
}

void TimingTest::intervalZeroNeverTicks() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 0, true);
    timer.onTick = log.recorder();
    clock.advance(100000);
    QVERIFY(log.ticks.isEmpty());
    QVERIFY(!clock.hasArmedTimers());
}

void TimingTest::reEnabledInsideItsTickFallsOneIntervalLater() {
    VirtualClock clock;
    TickLog log{clock, {}};
    Timer timer(clock, 1000, true);
    timer.onTick = [&] {
        log.ticks.append(clock.now());
        timer.setEnabled(false);
        if (log.ticks.size() < 3) {
            timer.setEnabled(true);
        }
    };
    clock.advance(10000);
    QCOMPARE(log.ticks, (QList<qint64>{1000, 2000, 3000}));
}

void TimingTest::ticksFireInTimeOrderAcrossTimers() {
    VirtualClock clock;
    QStringList order;
    Timer slow(clock, 5000, true);
    Timer fast(clock, 2000, true);
    slow.onTick = [&] {
        order.append(QStringLiteral("slow@%1").arg(clock.now()));
    };
    fast.onTick = [&] {
        order.append(QStringLiteral("fast@%1").arg(clock.now()));
    };
    clock.advance(6000);
    QCOMPARE(order, (QStringList{"fast@2000", "fast@4000", "slow@5000", "fast@6000"}));
}

void TimingTest::virtualYieldNeverMovesTheClock() {
    VirtualClock clock;
    VirtualEventPump pump(clock);
    Timer timeout(clock, 5000, true);
    for (int i = 0; i < 100; ++i) {
        pump.yield();
    }
    QCOMPARE(clock.now(), qint64(0));
}

void TimingTest::virtualWaitMovesToTheNextTick() {
    VirtualClock clock;
    VirtualEventPump pump(clock);
    bool timedOut = false;
    Timer timeout(clock, 5000, true);
    timeout.onTick = [&] {
        timedOut = true;
    };
    pump.waitForNextEvent();
    QVERIFY(timedOut);
    QCOMPARE(clock.now(), qint64(5000));
}

void TimingTest::destroyedTimerNeverTicks() {
    VirtualClock clock;
    bool ticked = false;
    {
        Timer timer(clock, 100, true);
        timer.onTick = [&] {
            ticked = true;
        };
    }
    clock.advance(1000);
    QVERIFY(!ticked);
}

QTEST_GUILESS_MAIN(TimingTest)
#include "test_timing.moc"
