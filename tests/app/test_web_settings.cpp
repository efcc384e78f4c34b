// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The web view turned on and off by the settings ("Webbvy", "Webbport") and the command line,
// and the address for spectators in the settings window and on the status line.

#include "fake_windows.h"
#include "settings_steps.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "settings/settings_window.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The program on virtual time with its data folder a temporary one; its web view listens on
// 127.0.0.1 only.
struct WebSettings : ProgramFixture<StandInTcpPeer> {
    QTemporaryDir data;

    explicit WebSettings(const QByteArray& serverSection) {
        program.appState().strDataMapp = data.path();
        program.appState().strAppTitel = QStringLiteral("Kvalvy");
        QFile ini(data.filePath(QStringLiteral("Kvalvy.ini")));
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[Server]\r\nRemoteDatornamn=kvalnet\r\n" + serverSection) < 0) {
            qFatal("cannot write the INI file of a test");
        }
        program.useWebOptions(std::nullopt, QHostAddress(QHostAddress::LocalHost));
    }
    // The settings window as it loads at an opening, in a top-level window of its own.
    frmInställningar& openWindow() {
        top = std::make_unique<QWidget>();
        return *new frmInställningar(program.settings(), top.get());
    }
    std::unique_ptr<QWidget> top;
};

QString url(quint16 port) {
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

} // namespace

class WebSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void webbportIsAPortOrTheDefault_data();
    void webbportIsAPortOrTheDefault();
    void webbvyOnShowsTheAddressAndItsCode();
    void webbvyOffLeavesTheWindowAsDesigned();
    void confirmingWebbvyOffStopsTheView();
    void commandLinePortHoldsWhateverTheSettingsSay();
    void portTakenIsToldInTheWindow();
};

void WebSettingsTest::webbportIsAPortOrTheDefault_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("port");
    QTest::newRow("missing") << QByteArray() << 8080;
    QTest::newRow("a port") << QByteArray("Webbport=9000\r\n") << 9000;
    QTest::newRow("blanks around it") << QByteArray("Webbport= 8081 \r\n") << 8081;
    QTest::newRow("no number") << QByteArray("Webbport=abc\r\n") << 8080;
    QTest::newRow("zero") << QByteArray("Webbport=0\r\n") << 8080;
    QTest::newRow("above the highest port") << QByteArray("Webbport=70000\r\n") << 8080;
    QTest::newRow("negative") << QByteArray("Webbport=-80\r\n") << 8080;
}

void WebSettingsTest::webbportIsAPortOrTheDefault() {
    QFETCH(QByteArray, line);
    QFETCH(int, port);
    WebSettings f(line);
    readSettings(f.program);
    QCOMPARE(f.program.settings().state().webPort, quint16(port));
    QVERIFY(!f.program.webView().running());
}

void WebSettingsTest::webbvyOnShowsTheAddressAndItsCode() {
    const quint16 port = freePort();
    WebSettings f("Webbvy=1\r\nWebbport=" + QByteArray::number(port) + "\r\n");
    frmInställningar& window = f.openWindow();
    QVERIFY(f.program.webView().running());
    QCOMPARE(f.program.webView().server().port(), port);
    QVERIFY(
        f.program.statusLine().text().endsWith(QStringLiteral("Listan i mobilen: 127.0.0.1:%1").arg(port)));

    auto* address = window.findChild<QLabel*>(QStringLiteral("lblWebAddress"));
    auto* code = window.findChild<QLabel*>(QStringLiteral("picWebQrCode"));
    QVERIFY(address != nullptr && code != nullptr);
    QCOMPARE(address->text(), url(port));
    QVERIFY(window.height() >= code->geometry().bottom());
    QCOMPARE(window.grownBy(), window.height() - 346);
    // The code is a picture, and a reader reads the address from it.
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (reader.isEmpty()) {
        QSKIP("zbarimg (zbar-tools) is not installed");
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("code.png"));
    QVERIFY(code->pixmap().save(file));
    QProcess zbar;
    zbar.start(reader, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    QVERIFY(zbar.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), url(port));
}

void WebSettingsTest::webbvyOffLeavesTheWindowAsDesigned() {
    WebSettings f("Webbport=9000\r\n");
    frmInställningar& window = f.openWindow();
    QVERIFY(!f.program.webView().running());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblWebAddress")), nullptr);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("picWebQrCode")), nullptr);
    QCOMPARE(window.size(), QSize(250, 346));
    QCOMPARE(window.grownBy(), 0);
    QVERIFY(!f.program.statusLine().text().contains(QStringLiteral("mobilen")));
}

void WebSettingsTest::confirmingWebbvyOffStopsTheView() {
    const quint16 port = freePort();
    WebSettings f("Webbvy=1\r\nWebbport=" + QByteArray::number(port) + "\r\n");
    readSettings(f.program);
    QVERIFY(f.program.webView().running());
    storeWebbvy(f.program, false);
    QVERIFY(!f.program.webView().running());
    QVERIFY(f.program.webView().address().isEmpty());
    QVERIFY(!f.program.statusLine().text().contains(QStringLiteral("mobilen")));
}

void WebSettingsTest::commandLinePortHoldsWhateverTheSettingsSay() {
    const quint16 port = freePort();
    WebSettings f("Webbvy=0\r\n");
    f.program.useWebOptions(port, QHostAddress(QHostAddress::LocalHost));
    readSettings(f.program);
    QVERIFY(f.program.webView().running());
    QCOMPARE(f.program.webView().server().port(), port);
    // The settings window shows the view as it runs, not as the INI file last had it.
    frmInställningar& window = f.openWindow();
    auto* box = window.findChild<QCheckBox*>(QStringLiteral("chkWebView"));
    QVERIFY(box != nullptr);
    QVERIFY(box->isChecked());
}

void WebSettingsTest::portTakenIsToldInTheWindow() {
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    WebSettings f("Webbvy=1\r\nWebbport=" + QByteArray::number(taken.serverPort()) + "\r\n");
    frmInställningar& window = f.openWindow();
    QVERIFY(!f.program.webView().running());
    auto* note = window.findChild<QLabel*>(QStringLiteral("lblWebView"));
    QVERIFY(note != nullptr);
    QCOMPARE(
        note->text(),
        QStringLiteral("Webbvyn kunde inte starta på port %1. Är porten upptagen?").arg(taken.serverPort()));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("picWebQrCode")), nullptr);
    QVERIFY(window.grownBy() > 0);
    QVERIFY(!f.program.statusLine().text().contains(QStringLiteral("mobilen")));
}

QTEST_MAIN(WebSettingsTest)
#include "test_web_settings.moc"
