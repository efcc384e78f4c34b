// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/qt_translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include <memory>

// Qt's own texts follow the system's language: in Swedish the text boxes' context menu and the
// the file dialogs are Swedish; a language Qt has no translation for keeps Qt's English.
class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void swedishContextMenu();
    void aLanguageWithoutTranslationKeepsEnglish();
};

namespace {

QStringList menuTexts(QLineEdit& box) {
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        }
    }
    return texts;
}

} // namespace

void QtTranslationsTest::swedishContextMenu() {
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_sv.qm"))) {
        QSKIP("Qt's Swedish translations (qt6-translations-l10n) are not installed");
    }
    QTranslator* translator = loadQtTranslations(*qApp, QLocale(QLocale::Swedish, QLocale::Sweden));
    QVERIFY(translator != nullptr);
    QLineEdit box;
    box.setText(QStringLiteral("Länsmästerskap"));
    const QStringList texts = menuTexts(box);
    QVERIFY2(texts.contains(QStringLiteral("Ångra")), qPrintable(texts.join(u", ")));
    QVERIFY2(texts.contains(QStringLiteral("Klistra in")), qPrintable(texts.join(u", ")));
    QVERIFY2(!texts.contains(QStringLiteral("Paste")), qPrintable(texts.join(u", ")));
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QVERIFY(menuTexts(box).contains(QStringLiteral("Paste")));
}

void QtTranslationsTest::aLanguageWithoutTranslationKeepsEnglish() {
    QVERIFY(loadQtTranslations(*qApp, QLocale(QLocale::Icelandic, QLocale::Iceland)) == nullptr);
    QLineEdit box;
    box.setText(QStringLiteral("x"));
    const QStringList texts = menuTexts(box);
    QVERIFY2(texts.contains(QStringLiteral("Paste")), qPrintable(texts.join(u", ")));
}

QTEST_MAIN(QtTranslationsTest)
#include "test_qt_translations.moc"
