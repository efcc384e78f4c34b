// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/status_band.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <utility>

// The status band on screen (offscreen): what a new status draws again, and that what the window
// then shows is what the whole band, drawn anew, shows.
class StatusBandTest : public QObject {
    Q_OBJECT

private slots:
    void showsWhatTheWholeBandShows_data();
    void showsWhatTheWholeBandShows();
    void aStatusAsItWasDrawsAndLaysOutNothing();
};

namespace {

using Status = std::pair<QString, bool>;

const QString Updated = QStringLiteral("Senast uppdaterad 14:32:05");
const QString UpdatedLater = QStringLiteral("Senast uppdaterad 14:32:07");
const QString Paged = QStringLiteral("Senast uppdaterad 14:32:05 · Sida 2 av 3");
const QString Long = QStringLiteral(
    "Ingen kontakt med servern · Nytt försök om 12 s · Senast uppdaterad 14:32:05 · Sida 2 av 3 · "
    "Listan i mobilen: http://192.168.1.20:8080/");

// What a band's parent gets and the band draws.
class Watch : public QObject {
public:
    QObject* band = nullptr;
    int layoutRequests = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++layoutRequests;
        }
        if (event->type() == QEvent::Paint && watched == band) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// A band below a grid in a window of the given size, shown.
struct Hall {
    QWidget window;
    StatusBand* band = new StatusBand(&window);
    Watch watch;

    Hall(QSize size, double scale) {
        window.resize(size);
        band->setListScale(scale);
        band->setStatus(Updated, false);
        band->placeBeside(QRect(0, 0, size.width(), size.height() - StatusBand::roomBelowAt(scale)));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            qFatal("the window is not shown");
        }
        drawn();
        window.installEventFilter(&watch);
        watch.band = band;
        band->installEventFilter(&watch);
    }

    // What was asked to be drawn is drawn.
    void drawn() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // The font that a new band in the same place takes for the band's status.
    [[nodiscard]] QFont freshFont(double scale, const QRect& grid) {
        StatusBand fresh(&window);
        fresh.setListScale(scale);
        fresh.setStatus(band->text(), band->warning());
        fresh.placeBeside(grid);
        return fresh.font();
    }

    // The band as the window's backing store holds it, and as the whole band draws.
    [[nodiscard]] QImage onScreen() const {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .copy(band->geometry())
            .convertToFormat(QImage::Format_RGB32);
    }
    [[nodiscard]] QImage whole() const {
        return band->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

// The band's line as a plain label of its size, font and colours shows it, all of its width its own.
QImage asALabel(const StatusBand& band) {
    QLabel label;
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(band.alignment());
    label.setIndent(band.indent());
    label.setAutoFillBackground(true);
    label.setPalette(band.palette());
    label.setFont(band.font());
    label.setText(band.text());
    label.resize(band.size());
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

void StatusBandTest::showsWhatTheWholeBandShows_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QList<Status>>("statuses");

    const QList<Status> lengths{{UpdatedLater, false}, {Paged, false}, {Long, false}, {Updated, false}};
    const QList<Status> warnings{{Long, true}, {Updated, true}, {UpdatedLater, false}, {Long, false}};
    QTest::newRow("800 x 600, longer and shorter") << QSize(800, 578) << 1.0 << lengths;
    QTest::newRow("800 x 600, warning and back") << QSize(800, 578) << 1.0 << warnings;
    QTest::newRow("1920 x 1080, longer and shorter") << QSize(1920, 1080) << 1.87 << lengths;
    QTest::newRow("1920 x 1080, warning and back") << QSize(1920, 1080) << 1.87 << warnings;
    // A line of nothing hides the band; the next shows it again.
    QTest::newRow("hidden and shown")
        << QSize(1920, 1080) << 1.87 << QList<Status>{{QString(), false}, {Paged, false}, {Updated, false}};
}

void StatusBandTest::showsWhatTheWholeBandShows() {
    QFETCH(QSize, window);
    QFETCH(double, scale);
    QFETCH(QList<Status>, statuses);

    Hall hall(window, scale);
    QCOMPARE(hall.onScreen(), hall.whole());
    const QRect grid(0, 0, window.width(), window.height() - StatusBand::roomBelowAt(scale));
    for (const auto& [text, warning] : statuses) {
        hall.band->setStatus(text, warning);
        hall.drawn();
        QCOMPARE(hall.band->text(), text);
        QCOMPARE(hall.band->warning(), warning);
        QCOMPARE(hall.band->font(), hall.freshFont(scale, grid));
        if (hall.band->isVisible()) {
            QVERIFY2(hall.onScreen() == hall.whole(), qPrintable(text));
            QVERIFY2(hall.whole() == asALabel(*hall.band), qPrintable(text));
        }
    }
    // Placed anew in a narrower window, the band is drawn whole, its line fitted to its new width.
    const QRect narrower(0, 0, window.width() / 2, grid.height());
    hall.window.resize(narrower.width(), window.height());
    hall.band->placeBeside(narrower);
    hall.drawn();
    QCOMPARE(hall.band->width(), narrower.width());
    QCOMPARE(hall.onScreen(), hall.whole());
    for (const auto& [text, warning] : statuses) {
        hall.band->setStatus(text, warning);
        QCOMPARE(hall.band->font(), hall.freshFont(scale, narrower));
    }
}

void StatusBandTest::aStatusAsItWasDrawsAndLaysOutNothing() {
    const QSize window(1920, 1080);
    Hall hall(window, 1.87);
    const QRect grid(0, 0, window.width(), window.height() - StatusBand::roomBelowAt(1.87));

    // Every refresh and page turn sets the status and places the band, mostly as it was.
    hall.band->setStatus(Updated, false);
    hall.band->placeBeside(grid);
    hall.drawn();
    QVERIFY(hall.watch.painted.isEmpty());
    QCOMPARE(hall.watch.layoutRequests, 0);

    // A new time of day draws the text's part of the band again, not the band's whole width.
    hall.band->setStatus(UpdatedLater, false);
    hall.band->placeBeside(grid);
    hall.drawn();
    QVERIFY(!hall.watch.painted.isEmpty());
    QVERIFY(hall.watch.painted.boundingRect().width() < hall.band->width() / 2);
    QCOMPARE(hall.watch.layoutRequests, 0);

    // A warning is red across the whole band: drawn whole.
    hall.watch.painted = QRegion();
    hall.band->setStatus(UpdatedLater, true);
    hall.drawn();
    QCOMPARE(hall.watch.painted.boundingRect(), hall.band->rect());
    QCOMPARE(hall.watch.layoutRequests, 0);
    QCOMPARE(hall.onScreen(), hall.whole());
}

QTEST_MAIN(StatusBandTest)
#include "test_status_band.moc"
