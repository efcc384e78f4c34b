// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The plain program the whole-process figures set Kvalvy against: it connects to a results
// server, takes every received block (once no more bytes follow for a moment) and shows it in
// a QTableWidget filled item by item, over the whole screen, nothing else.
//
//   kvalvy-table-baseline HOST PORT

#include "table_baseline.h"

#include <QApplication>
#include <QScreen>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        qCritical("usage: kvalvy-table-baseline HOST PORT");
        return 2;
    }
    TableBaseline baseline;
    baseline.table().setWindowTitle(QStringLiteral("Tabell"));
    // Without a window manager nothing maximises a window: it covers the screen by itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        baseline.table().setGeometry(screen->geometry());
    }
    baseline.table().showMaximized();

    QTcpSocket socket;
    QByteArray received;
    // As the display does, a block is shown half a second after it began to arrive.
    QTimer refresh;
    refresh.setSingleShot(true);
    // To the millisecond, as the display's own timer (a coarse one may fire 5 % early).
    refresh.setTimerType(Qt::PreciseTimer);
    refresh.setInterval(500);
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] {
        received = socket.readAll();
        if (!refresh.isActive()) {
            refresh.start();
        }
    });
    QObject::connect(&refresh, &QTimer::timeout, &socket, [&] {
        QStringDecoder utf8(QStringDecoder::Utf8);
        baseline.refresh(QString(utf8.decode(received)).split(QStringLiteral("\r\n")));
    });
    socket.connectToHost(arguments.at(1), arguments.at(2).toUShort());
    return QApplication::exec();
}
