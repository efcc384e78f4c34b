// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Shows the settings window inside a frame window of 800 x 600 pixels, where the main window puts
// it, for looking at it: "kvalvy-settings-preview anslut" before a connection, "... ok" connected.
// It works on a settings file of its own in a temporary folder and connects nowhere on its own.

#include "fake_windows.h"

#include "app/program.h"
#include "platform/qt_tcp_peer.h"
#include "platform/real_platform.h"
#include "platform/twips_rect.h"
#include "settings/settings_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("anslut");
    if (mode != QStringLiteral("anslut") && mode != QStringLiteral("ok")) {
        std::fputs("usage: kvalvy-settings-preview [anslut|ok]\n", stderr);
        return 2;
    }

    RealPlatform real;
    Platform& platform = real.platform;
    QtTcpPeer peer;
    Program program(platform, peer, {QStringLiteral("Kvalvy"), QString()});
    FakeWindows windows(program);
    QTemporaryDir data;
    program.appState().strAppTitel = QStringLiteral("Kvalvy");
    program.appState().strDataMapp = data.path();
    program.appState().strIkonMapp = QStringLiteral(KVALVY_ICON_FOLDER);
    program.link().state().blnAnsluten = mode == QStringLiteral("ok");
    clsIni& ini = program.settings().ini().ini();
    ini.setPath(data.filePath(QStringLiteral("Kvalvy.ini")));
    ini.WriteKey(QStringLiteral("Server"), QStringLiteral("RemoteDatornamn"),
                 QStringLiteral("kvalnet-server"));

    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Kvalnet Klient"));
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* form = new frmInställningar(program.settings());
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->setGeometry(twipsRect(10, 10, 3870, 5595));
    QObject::connect(form, &frmInställningar::unloaded, sub, &QMdiSubWindow::close);
    main.resize(800, 600);
    main.show();
    sub->show();
    return QApplication::exec();
}
