// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/qt_translations.h"

#include "app/app_log.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* loadQtTranslations(QCoreApplication& application, const QLocale& locale, const QString& folder) {
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&application);
    // qtbase_xx where Qt splits its catalogues for the language, else the whole qt_xx of older
    // translations (Swedish among them).
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
        if (translator->load(locale, catalogue, QStringLiteral("_"), from)) {
            QCoreApplication::installTranslator(translator);
            qCInfo(lcApp).noquote() << "Qt's texts from" << translator->filePath();
            return translator;
        }
    }
    delete translator;
    return nullptr;
}
