// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

void QtDialogs::messageBox(const QString& text, const QString& title, MsgIcon icon) {
    // The program's texts break lines with CR LF; a lone LF is what the label expects.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon, title, shown,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtDialogs::beep() {
    QApplication::beep();
}
