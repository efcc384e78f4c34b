#include "app/globalt.h"
#include "app/main_window.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/program_end.h"
#include "platform/qt_dialogs.h"
#include "platform/qt_tcp_peer.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.10"));

    RealClock clock;
    RealEventPump pump;
    QtDialogs dialogs;
    ImmediateExit end;
    Platform platform{clock, pump, dialogs, end};
    QtTcpPeer tcpPeer;
    Program program(platform, tcpPeer, {QApplication::applicationName(), QApplication::applicationDirPath()});
    MainWindow mainWindow(program);
    program.setWindows(mainWindow);

    Globalt::Main(program);
    return QApplication::exec();
}
