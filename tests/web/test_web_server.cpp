// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"
#include "web/list_snapshot.h"
#include "web/web_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace web;
using model::ColumnKind;
using model::Row;

namespace {

constexpr int WaitMs = 5000;

struct Answer {
    int status = 0;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // names in lower case
};

// The server on a free port of 127.0.0.1, on a clock that moves only when the test moves it.
struct Served {
    explicit Served(const ConnectionLimits& limits = {})
        : server(clock, limits) {
        if (!server.start(QHostAddress::LocalHost, 0)) {
            qFatal("the web view cannot listen on 127.0.0.1");
        }
    }

    QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(pathAndQuery));
    }

    // One request through Qt's own client, as a browser would send it.
    Answer ask(const QByteArray& method, const QString& path, const QByteArray& ifNoneMatch = {}) {
        QNetworkRequest request(url(path));
        if (!ifNoneMatch.isEmpty()) {
            request.setRawHeader("If-None-Match", ifNoneMatch);
        }
        std::unique_ptr<QNetworkReply> reply(method == "GET"    ? network.get(request)
                                             : method == "HEAD" ? network.head(request)
                                                                : network.sendCustomRequest(request, method));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished() && !finished.wait(WaitMs)) {
            qWarning() << "no answer to" << method << path;
            return {};
        }
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            answer.headers.insert(name.toLower(), value);
        }
        return answer;
    }

    VirtualClock clock;
    WebServer server;
    QNetworkAccessManager network;
};

// A bare connection that sends exactly what the test says. The server runs in this same thread,
// so every wait runs the event loop rather than blocking on the socket.
struct RawClient {
    explicit RawClient(quint16 port) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        // A refused connection falls back to unconnected at once.
        (void)QTest::qWaitFor(
            [this] {
                return socket.state() == QAbstractSocket::ConnectedState ||
                       socket.state() == QAbstractSocket::UnconnectedState;
            },
            WaitMs);
        connected = socket.state() == QAbstractSocket::ConnectedState;
    }
    // Reads until the whole of one answer has come, or the server closes.
    QByteArray exchange(const QByteArray& request) {
        const bool head = request.startsWith("HEAD ");
        socket.write(request);
        QByteArray received;
        (void)QTest::qWaitFor(
            [&] {
                received += socket.readAll();
                return wholeAnswer(received, head) || socket.state() != QAbstractSocket::ConnectedState;
            },
            WaitMs);
        return received + socket.readAll();
    }
    bool closedByServer() {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; },
                               WaitMs);
    }
    // An answer to HEAD names the body's length but carries none.
    static bool wholeAnswer(const QByteArray& received, bool toHead) {
        const qsizetype headerEnd = received.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return false;
        }
        const QByteArray head = received.left(headerEnd).toLower();
        const qsizetype at = head.indexOf("\r\ncontent-length: ");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 18, head.indexOf('\r', at + 2) - at - 18).toLongLong();
        return received.size() >= headerEnd + 4 + (toHead ? 0 : length);
    }
    QTcpSocket socket;
    bool connected = false;
};

QDateTime hallTime(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 20), QTime(hour, minute), QTimeZone(3600));
}

ListSnapshot sportList() {
    ListSnapshot snapshot;
    snapshot.list.caption = QStringLiteral("Skjutlag 1");
    snapshot.list.type = model::ListType::Sport;
    snapshot.list.columns = {{QStringLiteral("Bana"), ColumnKind::Lane},
                             {QStringLiteral("Namn"), ColumnKind::Name},
                             {QStringLiteral("60"), ColumnKind::Total}};
    snapshot.list.rows = {
        {{QStringLiteral("1")}, {QStringLiteral("Skytt Ett")}, {QStringLiteral("585"), true}}};
    snapshot.updated = hallTime(14, 30);
    snapshot.contact = ServerContact::Connected;
    snapshot.contactSince = hallTime(14, 0);
    return snapshot;
}

// Waits, on real sockets, until the server has let in that many connections.
bool serverHolds(const WebServer& server, int open) {
    return QTest::qWaitFor([&] { return server.openConnections() == open; }, WaitMs);
}

} // namespace

class WebServerTest : public QObject {
    Q_OBJECT

private slots:
    void fixedRoutesOnly_data();
    void fixedRoutesOnly();
    void headLearnsTheLengthWithoutTheBody();
    void unchangedListCostsA304();
    void lostServerShowsInTheJsonAndItsTag();
    void upgradeRequestGetsOneRefusal();
    void connectionsOverTheCapAreRefused();
    void quietConnectionIsClosedInVirtualTime();
    void requestLargerThanTheCapIsCutOff();
    void browserThatStopsReadingIsCutOff();
    void connectionCloseIsHonoured();
    void stoppedViewEndsItsConnectionsAndStartsAgain();
};

void WebServerTest::fixedRoutesOnly_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray html("text/html; charset=utf-8");
    const QByteArray text("text/plain; charset=utf-8");
    QTest::newRow("the page") << QByteArray("GET") << "/" << 200 << html;
    QTest::newRow("its style") << QByteArray("GET") << "/kvalvy.css" << 200
                               << QByteArray("text/css; charset=utf-8");
    QTest::newRow("its script") << QByteArray("GET") << "/kvalvy.js" << 200
                                << QByteArray("text/javascript; charset=utf-8");
    QTest::newRow("the list") << QByteArray("GET") << "/list.json" << 200 << QByteArray("application/json");
    QTest::newRow("the list with a query")
        << QByteArray("GET") << "/list.json?t=5" << 200 << QByteArray("application/json");
    QTest::newRow("unknown path") << QByteArray("GET") << "/admin" << 404 << text;
    QTest::newRow("the page under its file name") << QByteArray("GET") << "/index.html" << 404 << text;
    QTest::newRow("a path that climbs out") << QByteArray("GET") << "/../../etc/passwd" << 404 << text;
    QTest::newRow("a resource path") << QByteArray("GET") << "/:/web/index.html" << 404 << text;
    QTest::newRow("no event stream") << QByteArray("GET") << "/events" << 404 << text;
    QTest::newRow("POST to the list") << QByteArray("POST") << "/list.json" << 405 << text;
    QTest::newRow("PUT to the page") << QByteArray("PUT") << "/" << 405 << text;
    QTest::newRow("DELETE the list") << QByteArray("DELETE") << "/list.json" << 405 << text;
    QTest::newRow("OPTIONS") << QByteArray("OPTIONS") << "/" << 405 << text;
    QTest::newRow("a method nobody knows") << QByteArray("BREW") << "/" << 405 << text;
    QTest::newRow("POST to an unknown path") << QByteArray("POST") << "/upload" << 405 << text;
}

void WebServerTest::fixedRoutesOnly() {
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);

    Served served;
    const Answer answer = served.ask(method, path);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("content-type"), contentType);
    QCOMPARE(answer.headers.value("content-security-policy"), QByteArray("default-src 'self'"));
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(answer.headers.value("cache-control"), QByteArray("no-cache"));
    QCOMPARE(answer.headers.value("content-length"), QByteArray::number(answer.body.size()));
    QVERIFY(!answer.body.isEmpty());
    QCOMPARE(answer.headers.value("allow"), status == 405 ? QByteArray("GET, HEAD") : QByteArray());
    QCOMPARE(answer.headers.contains("etag"), status == 200);
}

void WebServerTest::headLearnsTheLengthWithoutTheBody() {
    Served served;
    served.server.publish(sportList());
    const Answer get = served.ask("GET", QStringLiteral("/list.json"));
    const Answer head = served.ask("HEAD", QStringLiteral("/list.json"));
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    QCOMPARE(head.headers.value("content-length"), QByteArray::number(get.body.size()));
    QCOMPARE(head.headers.value("etag"), get.headers.value("etag"));

    // What arrives on the wire: the next answer on the same connection starts right after.
    RawClient raw(served.server.port());
    const QByteArray answers = raw.exchange("HEAD / HTTP/1.1\r\nHost: x\r\n\r\n") +
                               raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(answers.startsWith("HTTP/1.1 200 OK\r\n"));
    QCOMPARE(answers.count("HTTP/1.1 200 OK\r\n"), 2);
    QVERIFY(answers.endsWith(get.body));
}

void WebServerTest::unchangedListCostsA304() {
    Served served;
    served.server.publish(sportList());
    const Answer first = served.ask("GET", QStringLiteral("/list.json"));
    const QByteArray tag = first.headers.value("etag");
    QVERIFY(!tag.isEmpty());

    const Answer again = served.ask("GET", QStringLiteral("/list.json"), tag);
    QCOMPARE(again.status, 304);
    QVERIFY(again.body.isEmpty());
    QCOMPARE(again.headers.value("etag"), tag);
    QCOMPARE(again.headers.value("content-security-policy"), QByteArray("default-src 'self'"));
    QCOMPARE(served.server.counts().notModified, 1u);

    // The same list published again is the same answer; a changed cell is a new one.
    served.server.publish(sportList());
    QCOMPARE(served.ask("GET", QStringLiteral("/list.json"), tag).status, 304);
    ListSnapshot changed = sportList();
    changed.list.rows[0][2] = {QStringLiteral("586"), true};
    served.server.publish(changed);
    const Answer updated = served.ask("GET", QStringLiteral("/list.json"), tag);
    QCOMPARE(updated.status, 200);
    QVERIFY(updated.headers.value("etag") != tag);
    QCOMPARE(updated.body, toJson(changed));
}

void WebServerTest::lostServerShowsInTheJsonAndItsTag() {
    Served served;
    served.server.publish(sportList());
    const QByteArray liveTag = served.ask("GET", QStringLiteral("/list.json")).headers.value("etag");

    ListSnapshot lost = sportList();
    lost.contact = ServerContact::Lost;
    lost.contactSince = hallTime(14, 32);
    served.server.publish(lost);
    const Answer answer = served.ask("GET", QStringLiteral("/list.json"), liveTag);
    QCOMPARE(answer.status, 200);
    const QJsonObject json = QJsonDocument::fromJson(answer.body).object();
    const QJsonObject contact = json.value(QStringLiteral("contact")).toObject();
    QCOMPARE(contact.value(QStringLiteral("state")).toString(), QStringLiteral("lost"));
    QCOMPARE(contact.value(QStringLiteral("sinceClock")).toString(), QStringLiteral("14:32"));
    QCOMPARE(contact.value(QStringLiteral("since")).toString(),
             QStringLiteral("2026-12-20T14:32:00.000+01:00"));
    // The last list stays, marked as no longer live.
    QCOMPARE(json.value(QStringLiteral("rows")).toArray().size(), 1);
}

void WebServerTest::upgradeRequestGetsOneRefusal() {
    Served served;
    RawClient raw(served.server.port());
    const QByteArray answer =
        raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n"
                     "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                     "Sec-WebSocket-Version: 13\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 404"), answer.constData());
    QVERIFY(raw.closedByServer());
    QCOMPARE(raw.socket.readAll().count("HTTP/1.1"), 0);
}

void WebServerTest::connectionsOverTheCapAreRefused() {
    ConnectionLimits limits;
    limits.maxOpen = 3;
    Served served(limits);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawClient>(served.server.port()));
    }
    QVERIFY(serverHolds(served.server, 3));

    RawClient fourth(served.server.port());
    QVERIFY(fourth.closedByServer());
    const QByteArray refusal = fourth.socket.readAll();
    QVERIFY2(refusal.startsWith("HTTP/1.1 503 Service Unavailable\r\n"), refusal.constData());
    QVERIFY(refusal.contains("\r\nContent-Security-Policy: default-src 'self'\r\n"));
    QVERIFY(refusal.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
    QCOMPARE(served.server.connectionCounts().refused, 1u);

    // Those let in are served as usual, and a place that comes free is taken again.
    QVERIFY(held[0]->exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    held[1]->socket.disconnectFromHost();
    QVERIFY(serverHolds(served.server, 2));
    RawClient next(served.server.port());
    QVERIFY(next.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(served.server.connectionCounts().refused, 1u);
}

void WebServerTest::quietConnectionIsClosedInVirtualTime() {
    ConnectionLimits limits;
    limits.idleMs = 15000;
    Served served(limits);
    RawClient browser(served.server.port());
    QVERIFY(serverHolds(served.server, 1));

    served.clock.advance(14999);
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    // The answer started the quiet time anew.
    served.clock.advance(14999);
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    served.clock.advance(15000);
    QVERIFY(browser.closedByServer());
    QVERIFY(serverHolds(served.server, 0));
    QCOMPARE(served.server.connectionCounts().idle, 1u);

    // A connection that never sends a whole request goes the same way.
    RawClient silent(served.server.port());
    QVERIFY(serverHolds(served.server, 1));
    silent.socket.write("GET /list.json HTTP/1.1\r\nHost:");
    served.clock.advance(15000);
    QVERIFY(silent.closedByServer());
}

void WebServerTest::requestLargerThanTheCapIsCutOff() {
    ConnectionLimits limits;
    limits.maxRequestBytes = 16 * 1024;
    Served served(limits);

    RawClient fair(served.server.port());
    const QByteArray cookie = "Cookie: " + QByteArray(12 * 1024, 'c') + "\r\n";
    QVERIFY(fair.exchange("GET / HTTP/1.1\r\nHost: x\r\n" + cookie + "\r\n").startsWith("HTTP/1.1 200 OK"));
    // The allowance is per request: the next one may be as large.
    QVERIFY(fair.exchange("GET / HTTP/1.1\r\nHost: x\r\n" + cookie + "\r\n").startsWith("HTTP/1.1 200 OK"));

    RawClient flood(served.server.port());
    flood.socket.write("GET / HTTP/1.1\r\nHost: x\r\nX-Fill: ");
    for (int i = 0; i < 40 && flood.socket.state() == QAbstractSocket::ConnectedState; ++i) {
        flood.socket.write(QByteArray(1024, 'a'));
        flood.socket.waitForBytesWritten(WaitMs);
    }
    QVERIFY(flood.closedByServer());
    QCOMPARE(flood.socket.readAll(), QByteArray());
    QCOMPARE(served.server.connectionCounts().oversize, 1u);
}

void WebServerTest::browserThatStopsReadingIsCutOff() {
    ConnectionLimits limits;
    limits.maxUnsentBytes = 64 * 1024;
    Served served(limits);
    ListSnapshot big = sportList();
    big.list.rows = QList<Row>(400, big.list.rows.first());
    served.server.publish(big);

    // A plain socket with a small receive buffer that never reads: what it asked for piles up.
    const int phone = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(phone >= 0);
    const int small = 4096;
    ::setsockopt(phone, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(served.server.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(phone, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    QByteArray requests;
    for (int i = 0; i < 200; ++i) {
        requests += "GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    QCOMPARE(::send(phone, requests.constData(), size_t(requests.size()), 0), ssize_t(requests.size()));

    QVERIFY(QTest::qWaitFor([&] { return served.server.connectionCounts().stuck == 1; }, WaitMs));
    QVERIFY(serverHolds(served.server, 0));
    // Meanwhile every other browser is served as ever.
    RawClient other(served.server.port());
    QVERIFY(other.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    ::close(phone);
}

void WebServerTest::connectionCloseIsHonoured() {
    Served served;
    RawClient browser(served.server.port());
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                .startsWith("HTTP/1.1 200 OK"));
    QVERIFY(browser.closedByServer());
}

void WebServerTest::stoppedViewEndsItsConnectionsAndStartsAgain() {
    Served served;
    const quint16 port = served.server.port();
    RawClient browser(port);
    QVERIFY(serverHolds(served.server, 1));

    served.server.stop();
    QVERIFY(!served.server.listening());
    QVERIFY(browser.closedByServer());
    RawClient refused(port);
    QVERIFY(!refused.connected);

    // Started again, each request is answered once.
    QVERIFY(served.server.start(QHostAddress::LocalHost, 0));
    RawClient again(served.server.port());
    const QByteArray answer = again.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(answer.startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(answer.count("HTTP/1.1 "), 1);
    QCOMPARE(served.server.counts().answered, 1u);
}

QTEST_GUILESS_MAIN(WebServerTest)
#include "test_web_server.moc"
