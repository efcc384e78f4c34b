// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The program under systemd's watchdog, against a stand-in notify socket (a real unix datagram
// socket that the test reads): "READY=1" once the main window is up, "WATCHDOG=1" from the event
// loop at half the watchdog's time, and nothing at all outside a service.

#include "program_shell.h"

#include "app/service_watch.h"
#include "platform/service_notify.h"

#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// The service manager's end of the notify socket: bound to a path, or to an abstract name when
// the path starts with "@".
class StandInNotifySocket {
public:
    explicit StandInNotifySocket(const QString& path)
        : m_path(path) {
        m_descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray bytes = path.toLocal8Bit();
        std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + bytes.size());
        if (bytes.startsWith('@')) {
            address.sun_path[0] = '\0';
        } else {
            ++length;
        }
        m_bound = ::bind(m_descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    }
    ~StandInNotifySocket() { ::close(m_descriptor); }
    StandInNotifySocket(const StandInNotifySocket&) = delete;
    StandInNotifySocket& operator=(const StandInNotifySocket&) = delete;

    [[nodiscard]] bool bound() const { return m_bound; }
    // Every datagram that has come since the last call.
    QList<QByteArray> received() {
        QList<QByteArray> all;
        char buffer[4096];
        for (;;) {
            const ssize_t size = ::recv(m_descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
            if (size < 0) {
                return all;
            }
            all.append(QByteArray(buffer, static_cast<qsizetype>(size)));
        }
    }

private:
    QString m_path;
    int m_descriptor = -1;
    bool m_bound = false;
};

struct EnvironmentVariable {
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name) {
        qputenv(name, value);
    }
    ~EnvironmentVariable() { qunsetenv(m_name); }
    const char* m_name;
};

} // namespace

class ServiceWatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void notifierReadsTheServiceEnvironment_data();
    void notifierReadsTheServiceEnvironment();
    void datagramsReachPathAndAbstractSockets();
    void readyOnceTheWindowIsUpThenSignsOfLife();
    void nothingOutsideAService();

private:
    QTemporaryDir m_folder;
};

void ServiceWatchTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
}

void ServiceWatchTest::notifierReadsTheServiceEnvironment_data() {
    QTest::addColumn<QByteArray>("socket");
    QTest::addColumn<QByteArray>("watchdogUsec");
    QTest::addColumn<QByteArray>("watchdogPid");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("pingMs");
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    QTest::newRow("no service") << QByteArray() << QByteArray() << QByteArray() << false << 0;
    QTest::newRow("Type=notify without a watchdog")
        << QByteArray("/run/user/1000/systemd/notify") << QByteArray() << QByteArray() << true << 0;
    QTest::newRow("WatchdogSec=30: a sign of life every 15 s")
        << QByteArray("@/org/freedesktop/systemd1/notify") << QByteArray("30000000") << QByteArray() << true
        << 15000;
    QTest::newRow("the watchdog meant for this process")
        << QByteArray("/run/notify") << QByteArray("30000000") << self << true << 15000;
    QTest::newRow("the watchdog meant for another process")
        << QByteArray("/run/notify") << QByteArray("30000000") << QByteArray("1") << true << 0;
    QTest::newRow("a watchdog time that is no number")
        << QByteArray("/run/notify") << QByteArray("soon") << QByteArray() << true << 0;
}

void ServiceWatchTest::notifierReadsTheServiceEnvironment() {
    QFETCH(QByteArray, socket);
    QFETCH(QByteArray, watchdogUsec);
    QFETCH(QByteArray, watchdogPid);
    QFETCH(bool, enabled);
    QFETCH(int, pingMs);
    EnvironmentVariable notify("NOTIFY_SOCKET", socket);
    EnvironmentVariable usec("WATCHDOG_USEC", watchdogUsec);
    EnvironmentVariable pid("WATCHDOG_PID", watchdogPid);
    const ServiceNotifier notifier = ServiceNotifier::fromEnvironment();
    QCOMPARE(notifier.enabled(), enabled);
    QCOMPARE(notifier.watchdogPingMs(), pingMs);
}

void ServiceWatchTest::datagramsReachPathAndAbstractSockets() {
    const QString abstract = QStringLiteral("@kvalvy-test-notify-%1").arg(::getpid());
    for (const QString& path : {m_folder.filePath(QStringLiteral("notify")), abstract}) {
        StandInNotifySocket manager(path);
        QVERIFY2(manager.bound(), qPrintable(path));
        const ServiceNotifier notifier(path, 0);
        QVERIFY(notifier.ready());
        QVERIFY(notifier.status(QStringLiteral("Åskådarbilden visas")));
        QCOMPARE(manager.received(),
                 (QList<QByteArray>{"READY=1", QStringLiteral("STATUS=Åskådarbilden visas").toUtf8()}));
    }
    // A socket that no one listens on: told so, and nothing else happens.
    QVERIFY(!ServiceNotifier(m_folder.filePath(QStringLiteral("nobody")), 0).ready());
}

// The program as the unit starts it, on a virtual clock: ready only once the main window is up
// after the splash, then a sign of life every 15 s for WatchdogSec=30.
void ServiceWatchTest::readyOnceTheWindowIsUpThenSignsOfLife() {
    const QString path = m_folder.filePath(QStringLiteral("watched"));
    StandInNotifySocket manager(path);
    QVERIFY(manager.bound());
    Shell shell;
    ServiceWatch watch(shell.fake.clock, ServiceNotifier(path, 30 * 1000 * 1000));
    QObject::connect(&shell.window, &MainWindow::mainShown, &shell.window, [&watch] { watch.windowUp(); });

    Globalt::Main(shell.program);
    shell.fake.clock.advance(2499);
    QCOMPARE(manager.received(), QList<QByteArray>{});
    shell.fake.clock.advance(1);
    QVERIFY(shell.window.isVisible());
    const QList<QByteArray> atShow = manager.received();
    QCOMPARE(atShow.value(0), QByteArray("READY=1"));
    QVERIFY(atShow.value(1).startsWith("STATUS="));
    QCOMPARE(atShow.size(), 2);

    shell.fake.clock.advance(15000 - 2500 - 1);
    QCOMPARE(manager.received(), QList<QByteArray>{});
    shell.fake.clock.advance(1);
    QCOMPARE(manager.received(), QList<QByteArray>{"WATCHDOG=1"});
    shell.fake.clock.advance(45000);
    QCOMPARE(manager.received(), (QList<QByteArray>{"WATCHDOG=1", "WATCHDOG=1", "WATCHDOG=1"}));
    // Shown again (out of and into full screen, say), the program is not ready a second time.
    watch.windowUp();
    QCOMPARE(manager.received(), QList<QByteArray>{});
}

void ServiceWatchTest::nothingOutsideAService() {
    VirtualClock clock;
    ServiceWatch watch(clock, ServiceNotifier());
    watch.windowUp();
    QVERIFY(!clock.hasArmedTimers());
}

QTEST_MAIN(ServiceWatchTest)
#include "test_service_watch.moc"
