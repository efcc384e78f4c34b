// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The mouse pointer over a screen for an audience: gone after 3 s without movement, back at once
// when the mouse moves, and never hidden while the hider is not active.

#include "app/pointer_hider.h"
#include "platform/clock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class PointerHiderTest : public QObject {
    Q_OBJECT

private slots:
    void hidesAfterStillnessAndReturnsOnMovement();
    void leavingRestoresThePointer();
};

namespace {

bool pointerBlank() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::BlankCursor;
}

} // namespace

void PointerHiderTest::hidesAfterStillnessAndReturnsOnMovement() {
    VirtualClock clock;
    QWidget screen;
    screen.resize(400, 300);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    PointerHider hider(clock);
    hider.setActive(true);

    clock.advance(PointerHider::IdleMs - 1);
    QVERIFY(!pointerBlank());
    clock.advance(1);
    QVERIFY(pointerBlank());

    QTest::mouseMove(&screen, QPoint(50, 60));
    QVERIFY(!pointerBlank());
    // The stillness counts from the last movement.
    clock.advance(2000);
    QTest::mouseMove(&screen, QPoint(70, 60));
    clock.advance(PointerHider::IdleMs - 1);
    QVERIFY(!pointerBlank());
    clock.advance(1);
    QVERIFY(pointerBlank());
    // Hidden once, restored once: nothing is left on the cursor stack.
    QTest::mouseMove(&screen, QPoint(90, 60));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void PointerHiderTest::leavingRestoresThePointer() {
    VirtualClock clock;
    PointerHider hider(clock);
    hider.setActive(true);
    clock.advance(PointerHider::IdleMs);
    QVERIFY(pointerBlank());
    hider.setActive(false);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Not active, it hides nothing however long the mouse rests.
    clock.advance(10 * PointerHider::IdleMs);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!clock.hasArmedTimers());
}

QTEST_MAIN(PointerHiderTest)
#include "test_pointer_hider.moc"
