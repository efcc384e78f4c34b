#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

void QtDialogs::messageBox(const QString& text, const QString& title, MsgIcon icon) {
    QMessageBox box(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::beep() {
    QApplication::beep();
}
