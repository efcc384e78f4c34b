// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/font_engines.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

// The font engines let go: what is drawn and measured afterwards, in fonts resolved before as well
// as in new ones, is what it was, and a text laid out before draws as before.
class TestFontEngines : public QObject {
    Q_OBJECT

private slots:
    void fontsDrawAndMeasureAsBefore_data();
    void fontsDrawAndMeasureAsBefore();
    void textLaidOutBeforeDrawsAsBefore();
    void releasedTwiceInARow();
};

namespace {

const QString Sample = QStringLiteral("Skytt nummer 17 · 101,3 · Åskådarbild");

QImage drawn(const QFont& font, const QString& text) {
    QImage image(360, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

QFont font(const QString& family, int pixels, bool bold, int stretch) {
    QFont made(family);
    made.setPixelSize(pixels);
    made.setBold(bold);
    if (stretch != 100) {
        made.setStretch(stretch);
    }
    return made;
}

} // namespace

void TestFontEngines::fontsDrawAndMeasureAsBefore_data() {
    QTest::addColumn<QFont>("shown");
    // The list's face, bold and narrowed as its cells have it, the window's own and the splash's.
    QTest::newRow("list") << font(QStringLiteral("Arial"), 18, false, 100);
    QTest::newRow("list bold") << font(QStringLiteral("Arial"), 18, true, 100);
    QTest::newRow("list narrowed") << font(QStringLiteral("Arial"), 18, false, 77);
    QTest::newRow("window") << QGuiApplication::font();
    QTest::newRow("splash bold") << font(QStringLiteral("MS Sans Serif"), 13, true, 100);
}

void TestFontEngines::fontsDrawAndMeasureAsBefore() {
    QFETCH(QFont, shown);
    const QImage before = drawn(shown, Sample);
    const qreal widthBefore = QFontMetricsF(shown).horizontalAdvance(Sample);
    // Another font drawn only before: its engine is the kind let go.
    drawn(font(shown.family(), QFontInfo(shown).pixelSize() + 5, !shown.bold(), 100), Sample);

    releaseUnusedFontEngines();

    // The same font object, resolved before the release, and a copy made afresh.
    QCOMPARE(drawn(shown, Sample), before);
    QCOMPARE(QFontMetricsF(shown).horizontalAdvance(Sample), widthBefore);
    QFont afresh;
    QVERIFY(afresh.fromString(shown.toString()));
    QCOMPARE(QFontMetricsF(afresh).horizontalAdvance(Sample), widthBefore);
}

void TestFontEngines::textLaidOutBeforeDrawsAsBefore() {
    QTextLayout layout(Sample, font(QStringLiteral("Arial"), 20, true, 90));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    auto draw = [&layout] {
        QImage image(400, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(2, 4));
        return image;
    };
    const QImage before = draw();
    const qreal width = layout.lineAt(0).naturalTextWidth();

    releaseUnusedFontEngines();
    // What the release let go is gone by now; the layout still holds the engine it shaped with.
    QCOMPARE(draw(), before);
    QCOMPARE(layout.lineAt(0).naturalTextWidth(), width);
    // Laid out again, in an engine made afresh: the same.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QCOMPARE(draw(), before);
}

void TestFontEngines::releasedTwiceInARow() {
    const QFont shown = font(QStringLiteral("Arial"), 16, false, 100);
    const QImage before = drawn(shown, Sample);
    releaseUnusedFontEngines();
    releaseUnusedFontEngines();
    QCOMPARE(drawn(shown, Sample), before);
}

QTEST_MAIN(TestFontEngines)
#include "test_font_engines.moc"
