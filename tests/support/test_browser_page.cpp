// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The browser page that the web tests drive leaves nothing in the temporary folder: not its
// Chromium profile, nor Chromium's own temporary files.

#include "browser_page.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class BrowserPageTest : public QObject {
    Q_OBJECT

private slots:
    void leavesNothingInTheTemporaryFolder();
};

void BrowserPageTest::leavesNothingInTheTemporaryFolder() {
    const QString missing = BrowserPage::missingTool();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toLocal8Bit());
    const QDir folder(temporary.path());
    const auto left = [&] {
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (int page = 1; page <= 2; ++page) {
        BrowserPage browser(QStringLiteral(KVALVY_BROWSER_SCRIPT));
        const QJsonObject opened = browser.command(QStringLiteral("open about:blank"));
        QVERIFY2(opened.value(QStringLiteral("ok")).toBool(), QJsonDocument(opened).toJson().constData());
        // While it runs, the browser's files are in the page's own folder.
        QCOMPARE(left().size(), 1);
        QVERIFY(!QDir(folder.filePath(left().first())).isEmpty());
    }
    QCOMPARE(left(), QStringList());
    qputenv("TMPDIR", before);
}

QTEST_GUILESS_MAIN(BrowserPageTest)
#include "test_browser_page.moc"
