// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/help_window.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace {

const QString ResourceFolder = QStringLiteral(KVALVY_RESOURCE_FOLDER);

void writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheFile();
    void showsTheProgramsOwnHelp();
    void followsOnlyLinksWithinTheHelp_data();
    void followsOnlyLinksWithinTheHelp();

private:
    QTemporaryDir m_folder;
    QString m_index;
};

void TestHelpWindow::initTestCase() {
    QVERIFY(m_folder.isValid());
    m_index = m_folder.filePath(QStringLiteral("Kvalvy.html"));
    writeFile(m_index, "<html><body><h1>Kvalvy</h1><p>S\xc3\xa5 st\xc3\xa4ller du in servern.</p>"
                       "<p><a href=\"mer.html\">Mer</a></p></body></html>");
    writeFile(m_folder.filePath(QStringLiteral("mer.html")),
              "<html><body><p>Mer hj\xc3\xa4lp.</p></body></html>");
}

void TestHelpWindow::showsTheFile() {
    HelpWindow window(QStringLiteral("Kvalvy"), nullptr);
    window.showFile(m_index);
    QCOMPARE(window.windowTitle(), QStringLiteral("Kvalvy – Hjälp"));
    QCOMPARE(window.browser()->source(), QUrl::fromLocalFile(m_index));
    QVERIFY(window.browser()->toPlainText().contains(QStringLiteral("Så ställer du in servern.")));
}

void TestHelpWindow::showsTheProgramsOwnHelp() {
    HelpWindow window(QStringLiteral("Kvalvy"), nullptr);
    window.showFile(ResourceFolder + QStringLiteral("/Hjälp/Kvalvy.html"));
    const QString text = window.browser()->toPlainText();
    // Swedish text about setting up the screen, read as HTML, not shown as its source.
    QVERIFY(text.contains(QStringLiteral("server"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("<p>")));
}

void TestHelpWindow::followsOnlyLinksWithinTheHelp_data() {
    QTest::addColumn<QUrl>("link");
    QTest::addColumn<QString>("shown");
    QTest::newRow("another page of the help") << QUrl(QStringLiteral("mer.html")) << "mer.html";
    QTest::newRow("a place on the same page") << QUrl(QStringLiteral("#servern")) << "Kvalvy.html#servern";
    QTest::newRow("the web: not followed") << QUrl(QStringLiteral("https://example.org/")) << "Kvalvy.html";
    QTest::newRow("mail: not followed") << QUrl(QStringLiteral("mailto:info@example.org")) << "Kvalvy.html";
}

void TestHelpWindow::followsOnlyLinksWithinTheHelp() {
    QFETCH(QUrl, link);
    QFETCH(QString, shown);
    HelpWindow window(QStringLiteral("Kvalvy"), nullptr);
    window.showFile(m_index);

    emit window.browser()->anchorClicked(link);

    QCOMPARE(window.browser()->source(),
             QUrl::fromLocalFile(m_folder.path() + QLatin1Char('/')).resolved(QUrl(shown)));
}

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
