// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The page's text colours against its background, as WCAG 2 measures contrast, read from the
// style sheet that the program serves.

#include <QColor>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

QString styleSheet() {
    QFile file(QStringLiteral(":/web/kvalvy.css"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The colours the sheet names in :root, e.g. "--top-result: #e00000;".
QHash<QString, QColor> namedColours(const QString& sheet) {
    QHash<QString, QColor> colours;
    const QRegularExpression declaration(QStringLiteral("--([a-z-]+):\\s*(#[0-9a-fA-F]{3,6})\\s*;"));
    for (const QRegularExpressionMatch& match : declaration.globalMatch(sheet)) {
        colours.insert(match.captured(1), QColor(match.captured(2)));
    }
    return colours;
}

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

class PageContrastTest : public QObject {
    Q_OBJECT

private slots:
    void textReadsOnItsBackground_data();
    void textReadsOnItsBackground();
    void everyColourIsANamedOne();
};

void PageContrastTest::textReadsOnItsBackground_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("background");
    QTest::addColumn<bool>("red");
    QTest::newRow("the list") << "text"
                              << "background" << false;
    QTest::newRow("titles, status and the empty list") << "muted-text"
                                                       << "background" << false;
    QTest::newRow("a top result") << "top-result"
                                  << "background" << true;
    QTest::newRow("the last list while the display has no contact") << "old-text"
                                                                    << "background" << false;
    QTest::newRow("a top result in the last list") << "old-top-result"
                                                   << "background" << true;
    QTest::newRow("the alarm in the status line") << "background"
                                                  << "text" << false;
}

void PageContrastTest::textReadsOnItsBackground() {
    QFETCH(QString, text);
    QFETCH(QString, background);
    QFETCH(bool, red);
    const QHash<QString, QColor> colours = namedColours(styleSheet());
    QVERIFY2(colours.contains(text) && colours.contains(background), "the sheet names its colours");
    const QColor foreground = colours.value(text);
    const double ratio = contrast(foreground, colours.value(background));
    qInfo("%s on %s: %.2f:1", qPrintable(text), qPrintable(background), ratio);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 2)));
    // A top result keeps its meaning: plainly red, not a dark grey.
    if (red) {
        QVERIFY(foreground.red() > 2 * foreground.green() && foreground.red() > 2 * foreground.blue());
    }
}

void PageContrastTest::everyColourIsANamedOne() {
    // Outside :root no colour is written out, so the rows above measure every text colour.
    QString sheet = styleSheet();
    QVERIFY(!sheet.isEmpty());
    const qsizetype rootEnd = sheet.indexOf(QLatin1Char('}'), sheet.indexOf(QStringLiteral(":root")));
    sheet = sheet.mid(rootEnd + 1);
    QVERIFY(
        !sheet.contains(QRegularExpression(QStringLiteral("#[0-9a-fA-F]{3,6}\\b|rgb\\(|hsl\\(|opacity"))));
}

QTEST_GUILESS_MAIN(PageContrastTest)
#include "test_page_contrast.moc"
