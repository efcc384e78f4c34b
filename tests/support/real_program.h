// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "fake_platform.h"
#include "fake_windows.h"

#include "app/program.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/qt_tcp_peer.h"

#include <QHostAddress>
#include <QTcpServer>

// The program on the real clock and a real socket, for connects that take real milliseconds on
// 127.0.0.1. Boxes and the end are still only recorded.
struct RealProgram {
    RealClock clock;
    RealEventPump pump;
    RecordingDialogs dialogs;
    RecordingEnd end;
    Platform platform{clock, pump, dialogs, end};
    QtTcpPeer peer;
    Program program{platform, peer, {QStringLiteral("Kvalvy"), QStringLiteral("/opt/kvalvy")}};
    FakeWindows windows{program};
};

// A port on 127.0.0.1 where nothing listens.
inline quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
