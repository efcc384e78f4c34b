// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "settings/big_screen_window.h"
#include "settings/qr_sheet.h"
#include "settings/settings_logic.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The hall's big-screen settings: read from section Storskärm of the INI file with their bounds,
// stored only where they changed, followed by the display; the window that edits them; the
// printable QR code.
class BigScreenSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void readFromTheIni_data();
    void readFromTheIni();
    void storedOnlyWhereChanged();
    void theWindowKeepsWhatItIsGiven();
    void qrSheetIsAPrintablePdf();
};

namespace {

struct Setup {
    ProgramFixture<StandInTcpPeer> f;
    QTemporaryDir data;
    explicit Setup(const QByteArray& ini) {
        f.program.appState().strDataMapp = data.path();
        QFile file(iniPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(ini) != ini.size()) {
            qFatal("cannot write the INI file of a test");
        }
    }
    [[nodiscard]] QString iniPath() const { return data.filePath(QStringLiteral("Kvalvy.ini")); }
    [[nodiscard]] QByteArray iniBytes() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QString describe(const HallSettings& hall) {
    return QStringLiteral("lanes %1, margin %2, code %3, slides %4 '%5' %6 s every %7")
        .arg(hall.lanesPerPage)
        .arg(hall.marginPercent)
        .arg(int(hall.phoneCode))
        .arg(int(hall.slides))
        .arg(hall.slidesFolder)
        .arg(hall.slideSeconds)
        .arg(hall.slideRounds);
}

const QByteArray Base = "[Server]\r\nRemoteDatornamn=hallen\r\n";

} // namespace

void BigScreenSettingsTest::readFromTheIni_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no section: as many lanes as fit, no margin, the code, no slides")
        << QByteArray() << "lanes 0, margin 0, code 1, slides 0 '' 8 s every 1";
    QTest::newRow("every key set")
        << QByteArray("[Storskärm]\r\nBanorPerSida=7\r\nMarginal=5\r\nQRKod=0\r\nSponsorbilder=1\r\n"
                      "Sponsormapp=/srv/sponsorer\r\nSponsorsekunder=12\r\nSponsorvarv=3\r\n")
        << "lanes 7, margin 5, code 0, slides 1 '/srv/sponsorer' 12 s every 3";
    QTest::newRow("beyond the bounds or no number: the defaults; switches as every switch of the file")
        << QByteArray("[Storskärm]\r\nBanorPerSida=4\r\nMarginal=11\r\nQRKod=ja\r\nSponsorbilder=2\r\n"
                      "Sponsorsekunder=0\r\nSponsorvarv=-1\r\n")
        << "lanes 0, margin 0, code 0, slides 1 '' 8 s every 1";
    QTest::newRow("the ends of the bounds") << QByteArray("[Storskärm]\r\nBanorPerSida=25\r\nMarginal=10\r\n")
                                            << "lanes 25, margin 10, code 1, slides 0 '' 8 s every 1";
    QTest::newRow("26 lanes is too many") << QByteArray("[Storskärm]\r\nBanorPerSida=26\r\n")
                                          << "lanes 0, margin 0, code 1, slides 0 '' 8 s every 1";
}

void BigScreenSettingsTest::readFromTheIni() {
    QFETCH(QByteArray, section);
    QFETCH(QString, expected);
    Setup s(Base + section);
    const SettingsValues values = settingsLogic::read(s.f.program.settings());
    QCOMPARE(describe(values), expected);
    QCOMPARE(describe(s.f.program.settings().state().hall), expected);
}

void BigScreenSettingsTest::storedOnlyWhereChanged() {
    Setup s(Base);
    Settings& settings = s.f.program.settings();
    SettingsValues values = settingsLogic::read(settings);
    values.pageSeconds = QStringLiteral("30");
    settingsLogic::store(settings, values);
    // The defaults as read: nothing of the section is written.
    QVERIFY(!s.iniBytes().contains("Storskärm"));
    QCOMPARE(s.f.program.display().hallOptions().lanes.kind, PageLanes::Kind::AllThatFit);

    values.lanesPerPage = 7;
    values.marginPercent = 3;
    settingsLogic::store(settings, values);
    const QByteArray bytes = s.iniBytes();
    QVERIFY(bytes.contains("[Storskärm]"));
    QVERIFY(bytes.contains("BanorPerSida=7"));
    QVERIFY(bytes.contains("Marginal=3"));
    QVERIFY(!bytes.contains("QRKod"));
    // The display follows at once.
    const HallOptions& options = s.f.program.display().hallOptions();
    QCOMPARE(options.lanes.kind, PageLanes::Kind::Fixed);
    QCOMPARE(options.lanes.count, 7);
    QCOMPARE(options.marginPercent, 3);
    // Read again, the file gives what was stored.
    QCOMPARE(static_cast<const HallSettings&>(settingsLogic::read(settings)),
             static_cast<const HallSettings&>(values));
}

void BigScreenSettingsTest::theWindowKeepsWhatItIsGiven() {
    HallSettings hall;
    hall.lanesPerPage = 12;
    hall.marginPercent = 4;
    hall.phoneCode = false;
    hall.slides = true;
    hall.slidesFolder = QStringLiteral("/srv/sponsorer");
    hall.slideSeconds = 15;
    hall.slideRounds = 2;
    BigScreenWindow window(hall, QString(), QString());
    QCOMPARE(window.hall(), hall);
    auto* lanes = window.findChild<QComboBox*>(QStringLiteral("cboLanesPerPage"));
    QVERIFY(lanes != nullptr);
    QCOMPARE(lanes->count(), 1 + 21);
    QCOMPARE(lanes->itemText(0), QStringLiteral("Alla som får plats"));
    QCOMPARE(lanes->itemText(1), QStringLiteral("5"));
    QCOMPARE(lanes->itemText(21), QStringLiteral("25"));
    lanes->setCurrentIndex(0);
    QCOMPARE(window.hall().lanesPerPage, 0);
    // Without the web view there is no code to save.
    QVERIFY(!window.saveCode(QStringLiteral("/nonexistent/code.pdf")));
}

void BigScreenSettingsTest::qrSheetIsAPrintablePdf() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty()) {
        QSKIP("pdftotext and pdfinfo (poppler-utils) are needed to read the sheet");
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kod.pdf"));
    QVERIFY(saveQrSheet(path, QStringLiteral("http://192.168.1.20:8080/"),
                        QStringLiteral("Länsmästerskap - Skjutlag 3 - Precision")));

    QProcess text;
    text.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(10000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(words.contains(QStringLiteral("192.168.1.20:8080")), qPrintable(words));
    QVERIFY2(words.contains(QStringLiteral("Länsmästerskap - Skjutlag 3 - Precision")), qPrintable(words));
    QVERIFY2(words.contains(QStringLiteral("Listan i mobilen")), qPrintable(words));

    QProcess info;
    info.start(pdfinfo, {path});
    QVERIFY(info.waitForFinished(10000));
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(facts.contains(QStringLiteral("(A4)")), qPrintable(facts));
    QVERIFY2(facts.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(facts));

    // A folder that cannot be written to gives false.
    QVERIFY(!saveQrSheet(folder.filePath(QStringLiteral("no/such/folder/kod.pdf")),
                         QStringLiteral("http://192.168.1.20:8080/"), QString()));
}

QTEST_MAIN(BigScreenSettingsTest)
#include "test_big_screen_settings.moc"
