// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

// Qt's own texts (the text boxes' context menu, the standard buttons and file dialogs) in the
// language of the system, from the translations Qt installs (Debian's qt6-translations-l10n), so
// that a Swedish program does not offer "Undo" and "Paste". Installs them into application and
// gives the translator, or nullptr where Qt has no translation for locale (Qt's English stays).
QTranslator* loadQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale::system(),
                                const QString& folder = QString());
