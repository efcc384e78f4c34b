// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The screen never blanks in full screen: the screen saver is held off through a stand-in
// org.freedesktop.ScreenSaver on a private session bus (a dbus-daemon of the test's own), with
// its cookies, and given back on leaving; where the desktop offers no such service, through the
// X server's own settings, read back with `xset q` on an Xvfb of the test's own.

#include "program_shell.h"

#include "app/full_screen.h"
#include "platform/screen_saver_inhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

namespace {

// The desktop's screen-saver service, as the test's stand-in: it hands out cookies and notes
// every call.
class StandInScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;
    QSet<uint> held;

public slots:
    uint Inhibit(const QString& applicationName, const QString& reason) {
        const uint cookie = m_next++;
        held.insert(cookie);
        calls << QStringLiteral("Inhibit %1 \"%2\" -> %3").arg(applicationName, reason).arg(cookie);
        return cookie;
    }
    void UnInhibit(uint cookie) {
        held.remove(cookie);
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }

private:
    uint m_next = 41;
};

// A process the test started and ends by its id.
struct Started {
    qint64 pid = 0;
    ~Started() {
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
    }
};

QString xsetQuery(const QByteArray& display) {
    QProcess xset;
    xset.start(QStringLiteral("xset"),
               {QStringLiteral("-display"), QString::fromLatin1(display), QStringLiteral("q")});
    return xset.waitForFinished(10000) ? QString::fromLocal8Bit(xset.readAllStandardOutput()) : QString();
}

int saverTimeout(const QString& query) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("timeout:\\s+(\\d+)")).match(query);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class ScreenSaverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullScreenHoldsTheDesktopsSaver();
    void aHoldReleasedBeforeTheAnswerGivesTheCookieBack();
    void withoutTheServiceTheXServersSaverGoesOff();

private:
    Started m_bus;
    QString m_address;
    StandInScreenSaver m_desktop;
    QTemporaryDir m_configuration;
};

void ScreenSaverTest::initTestCase() {
    QVERIFY(m_configuration.isValid());
    qputenv("XDG_CONFIG_HOME", m_configuration.path().toLocal8Bit());
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                  QStringLiteral("--print-pid=1"), QStringLiteral("--fork"), QStringLiteral("--nopidfile")});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0) {
        QSKIP("no dbus-daemon for a private session bus");
    }
    const QStringList lines = QString::fromLatin1(daemon.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(lines.size() >= 2);
    m_address = lines.at(0).trimmed();
    m_bus.pid = lines.at(1).trimmed().toLongLong();
    // The program's session bus is the test's own from here on.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLatin1());
    QDBusConnection desktop = QDBusConnection::connectToBus(m_address, QStringLiteral("desktop"));
    QVERIFY(desktop.isConnected());
    QVERIFY(desktop.registerObject(ScreenSaverInhibit::Path, &m_desktop, QDBusConnection::ExportAllSlots));
    QVERIFY(desktop.registerService(ScreenSaverInhibit::Service));
}

void ScreenSaverTest::fullScreenHoldsTheDesktopsSaver() {
    Shell shell;
    shell.startUp();
    ScreenSaverInhibit& saver = shell.window.fullScreen().screenSaver();
    QCOMPARE(saver.way(), ScreenSaverInhibit::Way::Nothing);
    QCOMPARE(ScreenSaverInhibit::available({}), QStringLiteral("the desktop's org.freedesktop.ScreenSaver"));

    QTest::keyClick(&shell.window, Qt::Key_F11);
    QVERIFY(shell.window.isFullScreen());
    QTRY_COMPARE(saver.way(), ScreenSaverInhibit::Way::Desktop);
    QCOMPARE(m_desktop.calls,
             QStringList{QStringLiteral("Inhibit Kvalvy \"Åskådarbilden visas i helskärm\" -> 41")});
    QCOMPARE(saver.cookie(), 41U);
    // F11 again while held asks nothing more; leaving gives the cookie back.
    QTest::keyClick(&shell.window, Qt::Key_F11);
    QVERIFY(!shell.window.isFullScreen());
    QTRY_COMPARE(m_desktop.calls.size(), 2);
    QCOMPARE(m_desktop.calls.last(), QStringLiteral("UnInhibit 41"));
    QVERIFY(m_desktop.held.isEmpty());
    QCOMPARE(saver.way(), ScreenSaverInhibit::Way::Nothing);

    // Into full screen again: a new cookie.
    QTest::keyClick(&shell.window, Qt::Key_F11);
    QTRY_COMPARE(saver.way(), ScreenSaverInhibit::Way::Desktop);
    QCOMPARE(saver.cookie(), 42U);
    QTest::keyClick(&shell.window, Qt::Key_F11);
    QTRY_VERIFY(m_desktop.held.isEmpty());
    m_desktop.calls.clear();
}

void ScreenSaverTest::aHoldReleasedBeforeTheAnswerGivesTheCookieBack() {
    ScreenSaverInhibit saver(QStringLiteral("Kvalvy"), {});
    saver.hold(QStringLiteral("kort"));
    QCOMPARE(saver.way(), ScreenSaverInhibit::Way::Asking);
    saver.release();
    QCOMPARE(saver.way(), ScreenSaverInhibit::Way::Nothing);
    QTRY_COMPARE(m_desktop.calls.size(), 2);
    QVERIFY(m_desktop.calls.first().startsWith(QStringLiteral("Inhibit Kvalvy \"kort\"")));
    QVERIFY(m_desktop.calls.last().startsWith(QStringLiteral("UnInhibit")));
    QVERIFY(m_desktop.held.isEmpty());
    QCOMPARE(saver.way(), ScreenSaverInhibit::Way::Nothing);
    m_desktop.calls.clear();
}

// A bare X11 session: the bus has no screen-saver service, so the X server's saver goes off
// while held and comes back as it was.
void ScreenSaverTest::withoutTheServiceTheXServersSaverGoesOff() {
    QProcess xvfb;
    // -noreset: on a session the desktop's own clients keep the server from starting afresh
    // (and forgetting its settings) whenever the last client goes.
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!xvfb.waitForStarted(5000)) {
        QSKIP("no Xvfb");
    }
    QVERIFY(xvfb.waitForReadyRead(10000));
    const QByteArray display = ':' + xvfb.readAllStandardOutput().trimmed();
    const QString before = xsetQuery(display);
    if (before.isEmpty()) {
        QSKIP("no xset");
    }
    QCOMPARE(saverTimeout(before), 600);

    QDBusConnection desktop(QStringLiteral("desktop"));
    QVERIFY(desktop.unregisterService(ScreenSaverInhibit::Service));
    QTRY_VERIFY(
        !QDBusConnection::sessionBus().interface()->isServiceRegistered(ScreenSaverInhibit::Service).value());
    QCOMPARE(ScreenSaverInhibit::available(display),
             QStringLiteral("the X server's saver and DPMS settings (%1)").arg(QString::fromLatin1(display)));
    {
        ScreenSaverInhibit saver(QStringLiteral("Kvalvy"), display);
        saver.hold(QStringLiteral("helskärm"));
        QTRY_COMPARE(saver.way(), ScreenSaverInhibit::Way::XServer);
        const QString held = xsetQuery(display);
        QCOMPARE(saverTimeout(held), 0);
        // Debian's Xvfb has no DPMS; where a server has it, it is off as well.
        if (!held.contains(QStringLiteral("does not have the DPMS Extension"))) {
            QVERIFY2(held.contains(QStringLiteral("DPMS is Disabled")), qPrintable(held));
        }
        saver.release();
        QCOMPARE(saverTimeout(xsetQuery(display)), 600);
        // Going away while held puts the server's settings back too.
        saver.hold(QStringLiteral("helskärm"));
        QTRY_COMPARE(saver.way(), ScreenSaverInhibit::Way::XServer);
        QCOMPARE(saverTimeout(xsetQuery(display)), 0);
    }
    QCOMPARE(saverTimeout(xsetQuery(display)), 600);
    QVERIFY(m_desktop.calls.isEmpty());
    QVERIFY(desktop.registerService(ScreenSaverInhibit::Service));
    xvfb.terminate();
    QVERIFY(xvfb.waitForFinished(10000));
}

QTEST_MAIN(ScreenSaverTest)
#include "test_screen_saver.moc"
