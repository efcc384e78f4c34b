// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "recording_grid.h"

#include "display/change_marks.h"
#include "platform/clock.h"

#include <QTest>

// How long the marks of an update in place stay: each update's own few seconds, in virtual time.
class ChangeMarksTest : public QObject {
    Q_OBJECT

private slots:
    void eachUpdateEndsOnItsOwnTime_data();
    void eachUpdateEndsOnItsOwnTime();
    void aRebuiltListEndsEveryMark();
};

void ChangeMarksTest::eachUpdateEndsOnItsOwnTime_data() {
    QTest::addColumn<QList<int>>("updatesAt");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one update: its marks end 6 s later")
        << QList<int>{0}
        << QStringList{"1000: ChangeMark(1)", "1000: ChangeMark(0)", "7000: ClearChangeMark(1)"};
    QTest::newRow("a second update within the first's time: each ends 6 s after its own")
        << QList<int>{0, 2500}
        << QStringList{"1000: ChangeMark(1)", "1000: ChangeMark(0)",      "3500: ChangeMark(2)",
                       "3500: ChangeMark(0)", "7000: ClearChangeMark(1)", "9500: ClearChangeMark(2)"};
    QTest::newRow("updates 3 s apart, and one after all have ended")
        << QList<int>{0, 3000, 6000, 15000}
        << QStringList{"1000: ChangeMark(1)",  "1000: ChangeMark(0)",       "4000: ChangeMark(2)",
                       "4000: ChangeMark(0)",  "7000: ClearChangeMark(1)",  "7000: ChangeMark(3)",
                       "7000: ChangeMark(0)",  "10000: ClearChangeMark(2)", "13000: ClearChangeMark(3)",
                       "16000: ChangeMark(4)", "16000: ChangeMark(0)",      "22000: ClearChangeMark(4)"};
}

void ChangeMarksTest::eachUpdateEndsOnItsOwnTime() {
    QFETCH(QList<int>, updatesAt);
    QFETCH(QStringList, expected);

    VirtualClock clock;
    clock.advance(1000);
    RecordingGrid grid;
    ChangeMarks marks(clock, grid);
    QStringList seen;
    const auto note = [&] {
        for (const QString& mark : grid.marks) {
            seen << QStringLiteral("%1: %2").arg(clock.now()).arg(mark);
        }
        grid.marks.clear();
    };
    qint64 at = 0;
    for (const int update : updatesAt) {
        // Every millisecond up to the update, so that a clear shows the moment it happened.
        for (; at < update; ++at) {
            clock.advance(1);
            note();
        }
        marks.beginUpdate();
        marks.endUpdate();
        note();
    }
    for (int ms = 0; ms < 10000; ++ms) {
        clock.advance(1);
        note();
    }
    QCOMPARE(seen, expected);
    QCOMPARE(marks.pending(), 0);
    QVERIFY(!clock.hasArmedTimers());
}

void ChangeMarksTest::aRebuiltListEndsEveryMark() {
    VirtualClock clock;
    RecordingGrid grid;
    ChangeMarks marks(clock, grid);
    marks.beginUpdate();
    marks.endUpdate();
    clock.advance(2000);
    marks.beginUpdate();
    marks.endUpdate();
    QCOMPARE(marks.pending(), 2);

    // The rows went with the rebuild; nothing is left to clear.
    marks.forget();
    grid.marks.clear();
    QCOMPARE(marks.pending(), 0);
    QVERIFY(!clock.hasArmedTimers());
    clock.advance(10000);
    QCOMPARE(grid.marks, QStringList());

    // The next update in place marks and ends as ever.
    marks.beginUpdate();
    marks.endUpdate();
    clock.advance(ChangeMarks::ShownMs);
    QCOMPARE(grid.marks, (QStringList{"ChangeMark(3)", "ChangeMark(0)", "ClearChangeMark(3)"}));
}

QTEST_MAIN(ChangeMarksTest)
#include "test_change_marks.moc"
