#include "app/application.h"
#include "app/version.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    QApplication::setApplicationVersion(QString::fromLatin1(version::Dotted));

    Application application;
    application.start();
    return QApplication::exec();
}
