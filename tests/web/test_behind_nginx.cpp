// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The web view behind Debian's nginx with docs/deploy/nginx.conf, started by the test in a
// temporary prefix on free ports of 127.0.0.1: many polling phones all see the latest list in
// time while the display answers only about one request a second; the page works under /kvalvy/.
// Skips where nginx is not installed. KVALVY_NGINX_PHONES sets how many phones poll (200 here;
// the long run of the "nginx" label takes 2,000).

#include "browser_page.h"

#include "platform/clock.h"
#include "web/list_snapshot.h"
#include "web/web_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

#include <unistd.h>

using namespace web;

namespace {

constexpr int PollMs = 800;
constexpr int SeenWithinMs = 2000;

QString nginxProgram() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    return !found.isEmpty()
               ? found
               : QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// nginx with the deployment's own configuration, only its addresses and folders changed.
struct NginxFront {
    explicit NginxFront(quint16 origin) {
        QFile site(QStringLiteral(KVALVY_NGINX_CONF));
        if (!site.open(QIODevice::ReadOnly) || !prefix.isValid()) {
            return;
        }
        port = freePort();
        const QString root = prefix.path();
        QString text = QString::fromUtf8(site.readAll());
        text.replace(QStringLiteral("127.0.0.1:8080"), QStringLiteral("127.0.0.1:%1").arg(origin));
        text.replace(QStringLiteral("listen 80;"), QStringLiteral("listen 127.0.0.1:%1;").arg(port));
        text.replace(QStringLiteral("/var/cache/nginx/kvalvy"), root + QStringLiteral("/cache"));
        write(QStringLiteral("kvalvy.conf"), text);
        // Run as root (a container's test run), nginx's workers would otherwise drop to nobody.
        const QString user = ::geteuid() == 0 ? QStringLiteral("user root;\n") : QString();
        write(QStringLiteral("nginx.conf"),
              user + QStringLiteral("worker_processes 1;\nworker_rlimit_nofile 8192;\npid %1/nginx.pid;\n"
                                    "error_log %1/error.log warn;\nevents { worker_connections 4096; }\n"
                                    "http {\n  access_log off;\n  client_body_temp_path %1/body;\n"
                                    "  proxy_temp_path %1/proxy;\n  fastcgi_temp_path %1/fastcgi;\n"
                                    "  uwsgi_temp_path %1/uwsgi;\n  scgi_temp_path %1/scgi;\n"
                                    "  include %1/kvalvy.conf;\n}\n")
                         .arg(root));
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(nginxProgram(), {QStringLiteral("-p"), root, QStringLiteral("-c"), root + "/nginx.conf",
                                       QStringLiteral("-g"), QStringLiteral("daemon off;")});
        up = QTest::qWaitFor(
            [this] {
                QTcpSocket probe;
                probe.connectToHost(QHostAddress::LocalHost, port);
                return probe.waitForConnected(100);
            },
            10000);
    }
    ~NginxFront() {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void write(const QString& name, const QString& text) {
        QFile file(prefix.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }
    QString log() {
        QFile file(prefix.filePath(QStringLiteral("error.log")));
        return QString::fromUtf8(process.readAll()) +
               (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    }

    QTemporaryDir prefix;
    QProcess process;
    quint16 port = 0;
    bool up = false;
};

// One phone as the page polls: a kept-alive connection, a GET every 0.8 s with the last tag,
// started at a random moment of the first interval.
class Phone final : public QObject {
public:
    Phone(quint16 port, QElapsedTimer& clock)
        : m_port(port)
        , m_clock(clock) {
        m_next.setSingleShot(true);
        connect(&m_next, &QTimer::timeout, this, [this] { poll(); });
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { received(); });
        connect(&m_socket, &QTcpSocket::disconnected, this, [this] { ended(); });
        connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { ended(); });
        m_next.start(int(QRandomGenerator::global()->bounded(PollMs)));
    }
    // The socket's last signals must not reach a phone that is half gone.
    ~Phone() override { m_socket.disconnect(this); }

    // When each version of the list was first seen, in the test's milliseconds.
    QHash<QByteArray, qint64> seen;
    int errors = 0;

private:
    void poll() {
        m_started = m_clock.elapsed();
        if (m_socket.state() == QAbstractSocket::UnconnectedState) {
            m_socket.connectToHost(QHostAddress::LocalHost, m_port);
        }
        QByteArray request = "GET /kvalvy/list.json HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\n";
        if (!m_tag.isEmpty()) {
            request += "If-None-Match: " + m_tag + "\r\n";
        }
        m_socket.write(request + "\r\n");
        m_waiting = true;
    }

    void received() {
        m_buffer += m_socket.readAll();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            return;
        }
        const QByteArray head = m_buffer.left(end).toLower();
        const qsizetype at = head.indexOf("\r\ncontent-length:");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 17, head.indexOf('\r', at + 2) - at - 17).trimmed().toLongLong();
        if (m_buffer.size() < end + 4 + length) {
            return;
        }
        if (head.startsWith("http/1.1 200")) {
            const qsizetype tagAt = head.indexOf("\r\netag:");
            m_tag = m_buffer.mid(tagAt + 7, m_buffer.indexOf('\r', tagAt + 2) - tagAt - 7).trimmed();
            QByteArray version = m_tag;
            version.replace("-gz\"", "\"").replace("W/", "");
            if (!seen.contains(version)) {
                seen.insert(version, m_clock.elapsed());
            }
        } else if (!head.startsWith("http/1.1 304")) {
            ++errors;
        }
        m_buffer.remove(0, end + 4 + length);
        m_waiting = false;
        m_next.start(int(qMax<qint64>(0, PollMs - (m_clock.elapsed() - m_started))));
    }

    void ended() {
        m_buffer.clear();
        if (m_waiting) {
            ++errors;
            m_waiting = false;
            m_next.start(PollMs);
        }
    }

    quint16 m_port;
    QElapsedTimer& m_clock;
    QTcpSocket m_socket;
    QTimer m_next;
    QByteArray m_buffer;
    QByteArray m_tag;
    qint64 m_started = 0;
    bool m_waiting = false;
};

ListSnapshot listNumber(int n) {
    ListSnapshot snapshot;
    snapshot.list.caption = QStringLiteral("Skjutlag %1").arg(n);
    snapshot.list.type = model::ListType::Sport;
    snapshot.list.columns = {{QStringLiteral("Bana"), model::ColumnKind::Lane},
                             {QStringLiteral("Namn"), model::ColumnKind::Name},
                             {QStringLiteral("60"), model::ColumnKind::Total}};
    for (int lane = 1; lane <= 25; ++lane) {
        snapshot.list.rows.append({{QString::number(lane)},
                                   {QStringLiteral("Skytt %1").arg(lane)},
                                   {QString::number(500 + n), n % 2 == 0}});
    }
    snapshot.contact = ServerContact::Connected;
    return snapshot;
}

QByteArray tagOf(int n) {
    return "\"list-" + QByteArray::number(n) + '"';
}

// The display's web view as the program runs it behind the proxy.
struct Origin {
    Origin()
        : server(unused, {}, WebServer::Thread::Own) {
        server.setPublicCaching(true);
        server.setTrustedProxy(QHostAddress::LocalHost);
        server.publish(listNumber(0), tagOf(0));
        started = server.start(QHostAddress::LocalHost, 0);
    }
    VirtualClock unused;
    WebServer server;
    bool started = false;
};

} // namespace

class BehindNginxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void manyPhonesSeeTheLatestListWhileTheDisplayIsAskedOnceASecond();
    void pageWorksUnderItsPrefix();
};

void BehindNginxTest::init() {
    if (nginxProgram().isEmpty()) {
        QSKIP("nginx is not installed");
    }
}

void BehindNginxTest::manyPhonesSeeTheLatestListWhileTheDisplayIsAskedOnceASecond() {
    Origin origin;
    QVERIFY(origin.started);
    NginxFront front(origin.server.port());
    QVERIFY2(front.up, qPrintable(front.log()));

    const int count = qEnvironmentVariableIntValue("KVALVY_NGINX_PHONES") > 0
                          ? qEnvironmentVariableIntValue("KVALVY_NGINX_PHONES")
                          : 200;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < count; ++i) {
        phones.push_back(std::make_unique<Phone>(front.port, clock));
    }
    QTest::qWait(2 * PollMs);

    // A new list every second, as a busy squad scores; then quiet, so that the last one is seen.
    constexpr int Lists = 8;
    QHash<QByteArray, qint64> published;
    const quint64 askedBefore = origin.server.counts().answered;
    const qint64 runStart = clock.elapsed();
    for (int n = 1; n <= Lists; ++n) {
        origin.server.publish(listNumber(n), tagOf(n));
        published.insert(tagOf(n), clock.elapsed());
        QTest::qWait(1000);
    }
    QTest::qWait(SeenWithinMs + PollMs);
    const double seconds = double(clock.elapsed() - runStart) / 1000.0;
    const double asked = double(origin.server.counts().answered - askedBefore) / seconds;

    // Every phone saw each list, or one after it, within 2 s of its publishing; the last one for sure.
    int late = 0;
    qint64 latest = 0;
    for (const auto& phone : phones) {
        for (int n = 1; n <= Lists; ++n) {
            qint64 first = -1;
            for (int m = n; m <= Lists; ++m) {
                const qint64 at = phone->seen.value(tagOf(m), -1);
                if (at >= 0 && (first < 0 || at < first)) {
                    first = at;
                }
            }
            const qint64 delay =
                first < 0 ? std::numeric_limits<qint64>::max() : first - published.value(tagOf(n));
            latest = qMax(latest, delay);
            late += delay > SeenWithinMs ? 1 : 0;
        }
        QVERIFY2(phone->seen.contains(tagOf(Lists)), "a phone never saw the latest list");
    }
    qInfo("%d phones: the latest list seen %lld ms after its publishing at the latest; the display asked "
          "%.1f times a second",
          count, latest, asked);
    QCOMPARE(late, 0);
    // Thousands of polls a second, and the display answers about one a second (a few at most).
    QVERIFY2(asked <= 4.0, qPrintable(QString::number(asked)));
}

void BehindNginxTest::pageWorksUnderItsPrefix() {
    const QString missing = BrowserPage::missingTool();
    if (!missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    Origin origin;
    QVERIFY(origin.started);
    NginxFront front(origin.server.port());
    QVERIFY2(front.up, qPrintable(front.log()));
    BrowserPage page(QStringLiteral(KVALVY_BROWSER_SCRIPT));
    QVERIFY(page.command(QStringLiteral("open http://127.0.0.1:%1/kvalvy/").arg(front.port))
                .value("ok")
                .toBool());
    origin.server.publish(listNumber(3), tagOf(3));
    const QJsonObject waited =
        page.command(QStringLiteral("wait-version %1 10000").arg(QString::fromLatin1(tagOf(3))));
    QVERIFY2(waited.value(QStringLiteral("ok")).toBool(), qPrintable(front.log()));
    const QJsonObject table = page.command(QStringLiteral("table"));
    QCOMPARE(table.value(QStringLiteral("caption")).toString(), QStringLiteral("Skjutlag 3"));
    QCOMPARE(table.value(QStringLiteral("rows")).toArray().size(), 25);
    QCOMPARE(BrowserPage::rowsOf(table).section(QLatin1Char('\n'), 0, 0), QStringLiteral("1|Skytt 1|503"));
}

QTEST_GUILESS_MAIN(BehindNginxTest)
#include "test_behind_nginx.moc"
