#include "app/application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.10"));

    Application application;
    application.start();
    return QApplication::exec();
}
