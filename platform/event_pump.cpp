// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/event_pump.h"

#include "platform/clock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

namespace {

bool deliverPending(QEventLoop::ProcessEventsFlags flags) {
    QCoreApplication::sendPostedEvents();
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    return dispatcher != nullptr && dispatcher->processEvents(flags);
}

} // namespace

void RealEventPump::yield() {
    deliverPending(QEventLoop::AllEvents);
}

void RealEventPump::waitForNextEvent() {
    deliverPending(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void VirtualEventPump::yield() {
    deliverPending(QEventLoop::AllEvents);
}

void VirtualEventPump::waitForNextEvent() {
    if (deliverPending(QEventLoop::AllEvents) || m_clock.fireNext()) {
        m_idleWaits = 0;
        return;
    }
    // Nothing pending and no timer armed: a wait on this would never end.
    if (++m_idleWaits > 100000) {
        qFatal("virtual wait: nothing can ever happen, the wait would never end");
    }
}
