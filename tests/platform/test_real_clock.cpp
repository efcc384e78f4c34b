// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The real clock's ticks, as the program's event loop gets them: in due order, never before they
// are due, with timers armed, disarmed and forgotten from inside a tick, and from an event loop
// that a tick runs of its own (a message box shown from a tick). The intervals are a few
// milliseconds; nothing here asserts how soon a tick comes after it is due.

#include "platform/clock.h"
#include "platform/timer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <memory>

namespace {

// Runs an event loop of the thread until done says so or a second has passed.
template <typename Done> bool runUntil(Done done) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    QElapsedTimer waited;
    waited.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || waited.elapsed() > 1000) {
            loop.quit();
        }
    });
    check.start(1);
    loop.exec();
    return done();
}

// Runs an event loop of the thread for ms milliseconds.
void runFor(int ms) {
    QElapsedTimer waited;
    waited.start();
    (void)runUntil([&] { return waited.elapsed() >= ms; });
}

} // namespace

class RealClockTest : public QObject {
    Q_OBJECT

private slots:
    void ticksComeInDueOrderAndNeverEarly();
    void aTickDisarmsForgetsAndArmsOthers();
    void laterTicksComeInsideAnEventLoopOfATick();
    void repeatingTimerTicksUntilDisabled();
    void ticksComeInTheThreadThatArmedThem();
};

void RealClockTest::ticksComeInDueOrderAndNeverEarly() {
    RealClock clock;
    QList<QString> ticks;
    QElapsedTimer since;
    since.start();
    struct Armed {
        QString name;
        int intervalMs;
    };
    const QList<Armed> armed{{QStringLiteral("c"), 30},
                             {QStringLiteral("a"), 10},
                             {QStringLiteral("b"), 20},
                             {QStringLiteral("a2"), 10},
                             {QStringLiteral("d"), 1}};
    std::vector<std::unique_ptr<Timer>> timers;
    for (const Armed& one : armed) {
        auto timer = std::make_unique<Timer>(clock, one.intervalMs);
        Timer* self = timer.get();
        timer->onTick = [&ticks, &since, one, self] {
            self->setEnabled(false);
            QVERIFY2(since.nsecsElapsed() >= qint64{one.intervalMs} * 1'000'000,
                     qPrintable(one.name + QStringLiteral(" ticked before it was due")));
            ticks.append(one.name);
        };
        timer->setEnabled(true);
        timers.push_back(std::move(timer));
    }
    QVERIFY(runUntil([&] { return ticks.size() == armed.size(); }));
    QCOMPARE(ticks, (QList<QString>{QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("a2"),
                                    QStringLiteral("b"), QStringLiteral("c")}));
}

void RealClockTest::aTickDisarmsForgetsAndArmsOthers() {
    RealClock clock;
    QList<QString> ticks;
    Timer first(clock, 2);
    Timer disarmed(clock, 4);
    auto forgotten = std::make_unique<Timer>(clock, 4);
    Timer armedLater(clock, 3);
    Timer moved(clock, 3);
    first.onTick = [&] {
        first.setEnabled(false);
        ticks.append(QStringLiteral("first"));
        disarmed.setEnabled(false);
        forgotten.reset();
        armedLater.setEnabled(true);
        moved.setInterval(6); // starts its count anew, from this tick
    };
    disarmed.onTick = [&] {
        ticks.append(QStringLiteral("disarmed"));
    };
    forgotten->onTick = [&] {
        ticks.append(QStringLiteral("forgotten"));
    };
    armedLater.onTick = [&] {
        armedLater.setEnabled(false);
        ticks.append(QStringLiteral("armedLater"));
    };
    moved.onTick = [&] {
        moved.setEnabled(false);
        ticks.append(QStringLiteral("moved"));
    };
    first.setEnabled(true);
    disarmed.setEnabled(true);
    forgotten->setEnabled(true);
    moved.setEnabled(true);
    QVERIFY(runUntil([&] { return ticks.contains(QStringLiteral("moved")); }));
    // Long enough for the disarmed and the forgotten to have ticked, had they stayed armed.
    runFor(10);
    QCOMPARE(ticks, (QList<QString>{QStringLiteral("first"), QStringLiteral("armedLater"),
                                    QStringLiteral("moved")}));
}

void RealClockTest::laterTicksComeInsideAnEventLoopOfATick() {
    RealClock clock;
    QList<QString> ticks;
    Timer outer(clock, 2);
    Timer inner(clock, 5);
    Timer afterwards(clock, 3);
    outer.onTick = [&] {
        outer.setEnabled(false);
        ticks.append(QStringLiteral("outer begins"));
        // As a message box would: an event loop of its own until the inner tick has come.
        QVERIFY(runUntil([&] { return ticks.contains(QStringLiteral("inner")); }));
        ticks.append(QStringLiteral("outer ends"));
        afterwards.setEnabled(true);
    };
    inner.onTick = [&] {
        inner.setEnabled(false);
        ticks.append(QStringLiteral("inner"));
    };
    afterwards.onTick = [&] {
        afterwards.setEnabled(false);
        ticks.append(QStringLiteral("afterwards"));
    };
    outer.setEnabled(true);
    inner.setEnabled(true);
    QVERIFY(runUntil([&] { return ticks.contains(QStringLiteral("afterwards")); }));
    QCOMPARE(ticks, (QList<QString>{QStringLiteral("outer begins"), QStringLiteral("inner"),
                                    QStringLiteral("outer ends"), QStringLiteral("afterwards")}));
}

void RealClockTest::repeatingTimerTicksUntilDisabled() {
    RealClock clock;
    QElapsedTimer since;
    QList<qint64> ticksNs;
    Timer timer(clock, 3);
    timer.onTick = [&] {
        ticksNs.append(since.nsecsElapsed());
        if (ticksNs.size() == 4) {
            timer.setEnabled(false);
        }
    };
    since.start();
    timer.setEnabled(true);
    QVERIFY(runUntil([&] { return ticksNs.size() == 4; }));
    runFor(10);
    QCOMPARE(ticksNs.size(), 4);
    // Each tick is due one interval after the one before.
    qint64 previous = 0;
    for (const qint64 at : ticksNs) {
        QVERIFY(at - previous >= 3'000'000);
        previous = at;
    }
}

void RealClockTest::ticksComeInTheThreadThatArmedThem() {
    QThread worker;
    QObject inWorker;
    inWorker.moveToThread(&worker);
    worker.start();
    std::atomic<QThread*> tickedIn = nullptr;
    std::atomic<bool> ticked = false;
    std::unique_ptr<RealClock> clock;
    std::unique_ptr<Timer> timer;
    QMetaObject::invokeMethod(
        &inWorker,
        [&] {
            clock = std::make_unique<RealClock>();
            timer = std::make_unique<Timer>(*clock, 2);
            timer->onTick = [&] {
                timer->setEnabled(false);
                tickedIn = QThread::currentThread();
                ticked = true;
            };
            timer->setEnabled(true);
        },
        Qt::BlockingQueuedConnection);
    QVERIFY(runUntil([&] { return ticked.load(); }));
    QCOMPARE(tickedIn.load(), &worker);
    QMetaObject::invokeMethod(
        &inWorker,
        [&] {
            timer.reset();
            clock.reset();
        },
        Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

QTEST_GUILESS_MAIN(RealClockTest)
#include "test_real_clock.moc"
