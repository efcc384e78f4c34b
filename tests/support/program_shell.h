// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "fake_platform.h"
#include "stand_in_tcp_peer.h"

#include "app/globalt.h"
#include "app/main_window.h"
#include "app/program.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// The whole program on a virtual clock, in its real windows, with a socket the test steers.
struct Shell {
    explicit Shell(const QString& programFolder = QStringLiteral(KVALVY_RESOURCE_FOLDER))
        : program(fake.platform, peer, {QStringLiteral("Kvalvy"), programFolder}) {
        program.setWindows(window);
    }

    // Start-up as the program runs it, up to the main window shown and active.
    void startUp() {
        Globalt::Main(program);
        fake.clock.advance(2500);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QAction* command(const char* name) { return window.findChild<QAction*>(QString::fromUtf8(name)); }
    template <typename Control> Control* settingsControl(const char* name) {
        QMdiSubWindow* settings = window.settingsWindow();
        return settings != nullptr ? settings->findChild<Control*>(QString::fromUtf8(name)) : nullptr;
    }
    // The operator confirms the settings against a server that answers at once.
    void connectTo(const QString& server) {
        auto* name = settingsControl<QLineEdit>("txtRemoteDatornamn");
        QVERIFY(name != nullptr);
        name->setText(server);
        peer.answerConnect = true;
        QTest::mouseClick(settingsControl<QPushButton>("cmdAnslut"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    [[nodiscard]] QMdiSubWindow* displayWindow() const {
        for (QMdiSubWindow* child : window.mdiArea()->subWindowList()) {
            if (child->objectName() == QStringLiteral("frmÅskådarbild")) {
                return child;
            }
        }
        return nullptr;
    }

    FakePlatform fake;
    StandInTcpPeer peer;
    Program program;
    MainWindow window{program};
};
