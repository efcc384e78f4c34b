// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"
#include "web/epoll_dispatcher.h"
#include "web/gzip.h"
#include "web/list_snapshot.h"
#include "web/web_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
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

// Drives a web server over loopback sockets and checks what comes back: status lines, headers,
// bodies, counters and the moment a connection ends. A case usually builds its own server on a
// free port, hands it a list snapshot, then asks through Qt's HTTP client or through a bare socket
// that controls the exact bytes. Two kinds of time run side by side: timeouts of the server follow
// a virtual clock that a case advances by hand, while network events are awaited in real time.
// This constant bounds those real waits, in milliseconds, so a missing answer fails the case
// instead of hanging the run.
constexpr int WaitMs = 5000;

// What a case sees of one answer. A default-built value has status 0, which no HTTP answer
// carries, so a request that timed out fails the first status comparison.
struct Answer {
    int status = 0;
    QByteArray body;
    QMap<QByteArray, QByteArray> headers; // names in lower case
};

// The server on a free port of 127.0.0.1, on a clock that moves only when the test moves it.
struct Served {
    explicit Served(const ConnectionLimits& limits = {})
        : server(clock, limits) {
        // Port 0 lets the system pick a free port, so cases do not collide with each other or with
        // a running program; url() asks the server which port it got. Without a listening server
        // no case can mean anything, so the failure ends the process.
        if (!server.start(QHostAddress::LocalHost, 0)) {
            qFatal("the web view cannot listen on 127.0.0.1");
        }
    }

    QUrl url(const QString& pathAndQuery) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(pathAndQuery));
    }

    // One request through Qt's own client, as a browser would send it, asking for the plain
    // bodies (the gzip'ed ones are read on the wire, below).
    Answer ask(const QByteArray& method, const QString& path, const QByteArray& ifNoneMatch = {}) {
        QNetworkRequest request(url(path));
        // Setting this header by hand also switches off Qt's own request for gzip and its silent
        // unpacking. That keeps the body the same length as the Content-Length header, which the
        // cases compare.
        request.setRawHeader("Accept-Encoding", "identity");
        if (!ifNoneMatch.isEmpty()) {
            request.setRawHeader("If-None-Match", ifNoneMatch);
        }
        // GET and HEAD go through Qt's dedicated calls; other verbs, such as BREW, are sent as
        // they are written. The reply is owned here and goes away on return, also after a timeout.
        std::unique_ptr<QNetworkReply> reply(method == "GET"    ? network.get(request)
                                             : method == "HEAD" ? network.head(request)
                                                                : network.sendCustomRequest(request, method));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // The finished check comes first because the spy sees only signals sent after it was made.
        // Waiting runs the event loop, which is also what lets the server in this thread answer.
        if (!reply->isFinished() && !finished.wait(WaitMs)) {
            qWarning() << "no answer to" << method << path;
            return {};
        }
        Answer answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.body = reply->readAll();
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            // Header names are case-insensitive in HTTP, so they are folded once here and looked
            // up in lower case by the cases.
            answer.headers.insert(name.toLower(), value);
        }
        return answer;
    }

    // The order of these members matters: the server is built on the clock and is destroyed before
    // it. Moving the clock below the server would hand the server an object that does not exist
    // yet.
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
                // Both outcomes end the wait, so a refused connection is reported through the flag
                // below without using up the full wait. The state has already left unconnected
                // when connectToHost returns, so the starting state does not satisfy the
                // condition.
                return socket.state() == QAbstractSocket::ConnectedState ||
                       socket.state() == QAbstractSocket::UnconnectedState;
            },
            WaitMs);
        connected = socket.state() == QAbstractSocket::ConnectedState;
    }
    // Reads until the whole of one answer has come, or the server closes.
    QByteArray exchange(const QByteArray& request) {
        // The request itself tells whether a body will follow: an answer to HEAD must be taken as
        // complete at the blank line, or the wait would run to its limit for bytes that do not
        // come.
        const bool head = request.startsWith("HEAD ");
        socket.write(request);
        QByteArray received;
        (void)QTest::qWaitFor(
            [&] {
                received += socket.readAll();
                // Closing ends the wait too, since an answer cut short would otherwise hold the
                // case for the whole limit. Whatever had come by then is still returned, so
                // callers judge the content themselves.
                return wholeAnswer(received, head) || socket.state() != QAbstractSocket::ConnectedState;
            },
            WaitMs);
        // The last read picks up bytes that arrived after the final check. Nothing is trimmed to
        // one answer, which is what lets cases count status lines and notice a second answer.
        return received + socket.readAll();
    }
    bool closedByServer() {
        // Data that came before the close stays in the socket's buffer, so a case may first wait
        // here and read the answer afterwards.
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; },
                               WaitMs);
    }
    // An answer to HEAD names the body's length but carries none.
    static bool wholeAnswer(const QByteArray& received, bool toHead) {
        // The blank line ends the head. Until it has come, the length cannot be known and the
        // answer counts as incomplete.
        const qsizetype headerEnd = received.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            return false;
        }
        const QByteArray head = received.left(headerEnd).toLower();
        const qsizetype at = head.indexOf("\r\ncontent-length: ");
        // The searched text is 18 bytes long with its leading line break, so the digits start at
        // at + 18. With at = 20 and a length of 120, the digits start at 38, the next '\r' is at
        // 41, and 41 - 20 - 18 gives 3 digits. An answer without the header, such as a 304 may be,
        // counts as having no body.
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 18, head.indexOf('\r', at + 2) - at - 18).toLongLong();
        // The 4 is the blank line's own "\r\n\r\n". A head that ends at 200 with a length of 120
        // is whole from 324 bytes on; for HEAD, 204 are enough.
        return received.size() >= headerEnd + 4 + (toHead ? 0 : length);
    }
    QTcpSocket socket;
    // Set once by the constructor and not kept up to date afterwards; the socket's state tells
    // what holds now.
    bool connected = false;
};

// A fixed offset of 3600 seconds, one hour ahead of UTC, makes the times independent of the
// machine's own zone. That is why 14:32 can be expected in the JSON with +01:00 wherever the tests
// run.
QDateTime hallTime(int hour, int minute) {
    return QDateTime(QDate(2026, 12, 20), QTime(hour, minute), QTimeZone(3600));
}

// The smallest list the cases share: three columns and one row, with cells in the order of the
// columns. Two calls give equal snapshots, so a case can publish one and compare the answer with
// toJson() of another, or change a single cell and know that nothing else differs.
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
    // The system completes a connection before the server has taken it, so a client may be
    // connected while the server still counts one fewer. Cases wait here before they advance the
    // clock or rely on a cap being reached.
    return QTest::qWaitFor([&] { return server.openConnections() == open; }, WaitMs);
}

// The head of an answer, lower-cased names and all, and its status line.
QByteArray headOf(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    // Two bytes past the start of the blank line keep the last header's own line break. A search
    // for "\r\n" + header + "\r\n" therefore finds the last header as well as the others.
    return end < 0 ? answer : answer.left(end + 2);
}

QByteArray headerValue(const QByteArray& answer, const QByteArray& name) {
    for (const QByteArray& line : headOf(answer).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The split is at the first colon, so a Date value keeps the colons of its clock time. The
        // status line has no colon and is passed over, and trimming removes the '\r' left by
        // splitting at '\n'. The first header of the name wins.
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            return line.mid(colon + 1).trimmed();
        }
    }
    // A missing header and an empty one look the same to the caller.
    return {};
}

QByteArray bodyOf(const QByteArray& answer) {
    const qsizetype end = answer.indexOf("\r\n\r\n");
    // Everything after the first blank line, cut at no length: bytes of a further answer would be
    // included and make the comparison with the expected body fail.
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

// A gzip member read back by the system's own gzip, a decoder that is not ours.
QByteArray gunzip(const QByteArray& member) {
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc")});
    if (!gzip.waitForStarted(WaitMs)) {
        // Failures come back as text that matches no expected body, so the comparison in the case
        // fails and its message shows the cause.
        return "(gzip is missing)";
    }
    gzip.write(member);
    // gzip reads its standard input to the end before it exits. Without closing the channel it
    // would wait for more and the next line would run to its limit.
    gzip.closeWriteChannel();
    gzip.waitForFinished(WaitMs);
    return gzip.exitCode() == 0 ? gzip.readAllStandardOutput() : QByteArray("(not gzip)");
}

// Lists of a chosen size whose rows differ, so that compression is measured on something other
// than one repeated row. Caption, columns and times come from sportList(). A count of zero gives a
// list without rows.
ListSnapshot longList(int lanes) {
    ListSnapshot snapshot = sportList();
    snapshot.list.rows.clear();
    for (int lane = 1; lane <= lanes; ++lane) {
        // Totals repeat every hundred lanes and every seventh lane has its flag set: lane 105 gets
        // 505 and true, lane 250 gets 550 and false. The name holds a letter outside ASCII, so the
        // JSON text takes more bytes than it has characters.
        snapshot.list.rows.append({{QString::number(lane)},
                                   {QStringLiteral("Skytt nummer %1 från Sköldinge").arg(lane)},
                                   {QString::number(500 + lane % 100), lane % 7 == 0}});
    }
    return snapshot;
}

// A plain socket with a small receive buffer that asks for the list 200 times and never reads:
// what it asked for piles up at the server. -1 where it could not connect or send.
int phoneThatNeverReads(quint16 port) {
    const int phone = ::socket(AF_INET, SOCK_STREAM, 0);
    if (phone < 0) {
        return -1;
    }
    // Set before connecting, because the receive window is agreed during the handshake. A small
    // one makes the data back up at the sender early.
    const int small = 4096;
    ::setsockopt(phone, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray requests;
    for (int i = 0; i < 200; ++i) {
        // One request is 36 bytes, so the 200 together are 7200. They are sent in one piece
        // without waiting for answers, as HTTP pipelining allows.
        requests += "GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    // Connecting may block here because the system completes it without the server's help. Sending
    // must not: the server often runs in this same thread, and could not read while the thread was
    // stuck. A partial send counts as failure, since the cases rely on the full number of
    // requests.
    if (::connect(phone, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 ||
        ::send(phone, requests.constData(), size_t(requests.size()), MSG_DONTWAIT) !=
            ssize_t(requests.size())) {
        ::close(phone);
        return -1;
    }
    // The caller owns the descriptor and has to close it.
    return phone;
}

} // namespace

// Qt Test runs each private slot as a case; a slot with the suffix _data fills the table of rows
// for the case of the same name, which then runs once per row. Cases share no server, so counters
// start from zero and the order of the cases does not matter.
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
    void strictRequests_data();
    void strictRequests();
    void gzipForBrowsersThatTakeIt();
    void listOfTenThousandLanesIsServed();
    void refusalIsReadableAndSaysWhenToComeBack();
    void oneAddressGetsItsShareOfPlaces();
    void busyHouseTurnsItsPlacesOver();
    void readersThatNeverReadHoldBoundedMemory();
    void servedFromAThreadOfItsOwn();
    void ownThreadEndsWithItsConnections();
    void listensOnTheAddressItIsGiven_data();
    void listensOnTheAddressItIsGiven();
    void viewNeverStartedHasNoThread();
    void mirrorFolderGetsThePageAndEveryList();
};

// The rows pin down two things: which paths exist, and that the method is judged before the path.
// POST to a path nobody serves is therefore 405 and not 404, as the last row shows.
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
    // This case publishes no list beforehand, so the row also demands that the route answers 200
    // with a body before the first list has come.
    QTest::newRow("the list") << QByteArray("GET") << "/list.json" << 200 << QByteArray("application/json");
    // The query plays no part in choosing the route.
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
    // The headers checked from here on are demanded of refusals as well as of good answers, so an
    // error page goes out under the same policy as the page itself.
    QCOMPARE(answer.headers.value("content-type"), contentType);
    QCOMPARE(answer.headers.value("content-security-policy"), QByteArray("default-src 'self'"));
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(answer.headers.value("cache-control"), QByteArray("no-cache"));
    QCOMPARE(answer.headers.value("content-length"), QByteArray::number(answer.body.size()));
    QVERIFY(!answer.body.isEmpty());
    // A header that is missing reads as an empty value, so for the other statuses this demands
    // that Allow is left out.
    QCOMPARE(answer.headers.value("allow"), status == 405 ? QByteArray("GET, HEAD") : QByteArray());
    // A tag on a 404 or 405 would invite browsers to revalidate an error, so the two conditions
    // must agree in both directions.
    QCOMPARE(answer.headers.contains("etag"), status == 200);
}

void WebServerTest::headLearnsTheLengthWithoutTheBody() {
    Served served;
    served.server.publish(sportList());
    const Answer get = served.ask("GET", QStringLiteral("/list.json"));
    const Answer head = served.ask("HEAD", QStringLiteral("/list.json"));
    QCOMPARE(head.status, 200);
    QVERIFY(head.body.isEmpty());
    // The length must be that of the body a GET would have brought, and the tag the same, or a
    // browser could not use HEAD to learn whether its copy is current.
    QCOMPARE(head.headers.value("content-length"), QByteArray::number(get.body.size()));
    QCOMPARE(head.headers.value("etag"), get.headers.value("etag"));

    // What arrives on the wire: the next answer on the same connection starts right after.
    RawClient raw(served.server.port());
    const QByteArray answers = raw.exchange("HEAD / HTTP/1.1\r\nHost: x\r\n\r\n") +
                               raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(answers.startsWith("HTTP/1.1 200 OK\r\n"));
    // Both requests went over one connection. Two status lines and the exact list at the end show
    // that the second answer was not disturbed by the first.
    QCOMPARE(answers.count("HTTP/1.1 200 OK\r\n"), 2);
    QVERIFY(answers.endsWith(get.body));
}

void WebServerTest::unchangedListCostsA304() {
    Served served;
    served.server.publish(sportList());
    const Answer first = served.ask("GET", QStringLiteral("/list.json"));
    const QByteArray tag = first.headers.value("etag");
    QVERIFY(!tag.isEmpty());

    // Sending the tag back asks for the list only if it has changed. The 304 repeats the tag and
    // the security headers but carries no body.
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
    // The third cell of the only row is the total, so 585 becomes 586 and nothing else changes.
    // That single digit must be enough to give a new tag.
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
    // The rows are the same as before and only the contact differs. If the tag covered the rows
    // alone, this would be a 304 and the browser would go on showing the list as live.
    const Answer answer = served.ask("GET", QStringLiteral("/list.json"), liveTag);
    QCOMPARE(answer.status, 200);
    const QJsonObject json = QJsonDocument::fromJson(answer.body).object();
    const QJsonObject contact = json.value(QStringLiteral("contact")).toObject();
    QCOMPARE(contact.value(QStringLiteral("state")).toString(), QStringLiteral("lost"));
    QCOMPARE(contact.value(QStringLiteral("sinceClock")).toString(), QStringLiteral("14:32"));
    // The full time carries milliseconds and the offset it was made with; sinceClock above is the
    // same moment as a plain clock time.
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
    // The path exists and would give 200 to an ordinary GET; it is the Upgrade header that turns
    // the answer into a refusal.
    QVERIFY2(answer.startsWith("HTTP/1.1 404"), answer.constData());
    QVERIFY(raw.closedByServer());
    // exchange() has already taken the first answer out of the buffer, so what could remain after
    // the close is a second one.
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
    // All three must be counted before the fourth comes, or the fourth could take a place instead
    // of being refused.
    QVERIFY(serverHolds(served.server, 3));

    RawClient fourth(served.server.port());
    // The fourth client sends nothing: the refusal comes on connecting, without waiting for a
    // request. It is read after the close, from what the socket had buffered.
    QVERIFY(fourth.closedByServer());
    const QByteArray refusal = fourth.socket.readAll();
    QVERIFY2(refusal.startsWith("HTTP/1.1 503 Service Unavailable\r\n"), refusal.constData());
    QVERIFY(refusal.contains("\r\nContent-Security-Policy: default-src 'self'\r\n"));
    QVERIFY(refusal.contains("\r\nX-Content-Type-Options: nosniff\r\n"));
    QCOMPARE(served.server.connectionCounts().refused, 1u);

    // Those let in are served as usual, and a place that comes free is taken again.
    QVERIFY(held[0]->exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    held[1]->socket.disconnectFromHost();
    // The server learns of the departure through its own event loop. Connecting before it has done
    // so could still meet a full house and be refused.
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

    // One millisecond short of the limit, so the connection has to be alive still. Wherever the
    // exchange succeeds, the timer has not fired early.
    served.clock.advance(14999);
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    // The answer started the quiet time anew.
    served.clock.advance(14999);
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK"));
    // By now the connection has been open for 44998 virtual milliseconds, far beyond the limit. It
    // is the quiet time since the last answer that counts, and this step makes it exactly 15000.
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
    // 12288 bytes of cookie stay under the cap of 16384, while two such requests add up to more
    // than 24576. Passing twice on one connection is possible only if the count starts afresh with
    // the next request.
    const QByteArray cookie = "Cookie: " + QByteArray(12 * 1024, 'c') + "\r\n";
    QVERIFY(fair.exchange("GET / HTTP/1.1\r\nHost: x\r\n" + cookie + "\r\n").startsWith("HTTP/1.1 200 OK"));
    // The allowance is per request: the next one may be as large.
    QVERIFY(fair.exchange("GET / HTTP/1.1\r\nHost: x\r\n" + cookie + "\r\n").startsWith("HTTP/1.1 200 OK"));

    RawClient flood(served.server.port());
    flood.socket.write("GET / HTTP/1.1\r\nHost: x\r\nX-Fill: ");
    // Up to 40 pieces of 1024 bytes make 40960, well past the cap, and the header line does not
    // end. The state is looked at before each piece so that the loop stops once the connection is
    // gone.
    for (int i = 0; i < 40 && flood.socket.state() == QAbstractSocket::ConnectedState; ++i) {
        flood.socket.write(QByteArray(1024, 'a'));
        flood.socket.waitForBytesWritten(WaitMs);
    }
    QVERIFY(flood.closedByServer());
    // Such a connection is closed without an answer, unlike the malformed requests that get a 400.
    QCOMPARE(flood.socket.readAll(), QByteArray());
    QCOMPARE(served.server.connectionCounts().oversize, 1u);
}

void WebServerTest::browserThatStopsReadingIsCutOff() {
    ConnectionLimits limits;
    limits.maxQueuedBytes = 64 * 1024;
    limits.stuckMs = 10000;
    Served served(limits);
    ListSnapshot big = sportList();
    // Four hundred copies of the one row make an answer large enough for the 200 requests to fill
    // the system's socket buffers and still push the server's own queue past 64 KiB.
    big.list.rows = QList<Row>(400, big.list.rows.first());
    served.server.publish(big);

    // A socket that never reads: what it asked for piles up.
    const int phone = phoneThatNeverReads(served.server.port());
    QVERIFY(phone >= 0);

    // The answers pile up to the bound, and no further request is read; then nothing moves.
    QVERIFY(QTest::qWaitFor([&] { return served.server.queuedBytes() > limits.maxQueuedBytes; }, WaitMs));
    // Waiting for the queue first matters, since the stuck time can only run once data is waiting.
    // The clock then stops at 9999 of 10000 milliseconds, where the connection must still be
    // there, and the next single millisecond ends it.
    served.clock.advance(limits.stuckMs - 1);
    QCOMPARE(served.server.connectionCounts().stuck, 0u);
    served.clock.advance(1);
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
    // exchange() returns as soon as the answer is complete, so the close is checked on its own;
    // the client does nothing to bring it about.
    QVERIFY(browser.closedByServer());
}

void WebServerTest::stoppedViewEndsItsConnectionsAndStartsAgain() {
    Served served;
    const quint16 port = served.server.port();
    RawClient browser(port);
    // Ensures that stop() has an accepted connection to end, rather than one still waiting to be
    // taken.
    QVERIFY(serverHolds(served.server, 1));

    served.server.stop();
    QVERIFY(!served.server.listening());
    QVERIFY(browser.closedByServer());
    RawClient refused(port);
    // The old port has to refuse new clients at once, not leave them connected to a server that no
    // longer listens.
    QVERIFY(!refused.connected);

    // Started again, each request is answered once.
    QVERIFY(served.server.start(QHostAddress::LocalHost, 0));
    // The port is asked for anew, because starting on port 0 may give a different one than before.
    RawClient again(served.server.port());
    const QByteArray answer = again.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(answer.startsWith("HTTP/1.1 200 OK"));
    QCOMPARE(answer.count("HTTP/1.1 "), 1);
    // The earlier client sent no request, so one is the whole total. If starting again hooked the
    // server up twice, a doubled answer would show here or in the count of status lines.
    QCOMPARE(served.server.counts().answered, 1u);
}

// Each row is one request as raw bytes, since Qt's client would refuse to send many of these or
// would put them right. The last column tells whether the connection must end: after a request
// whose extent is in doubt, the server cannot know where the next one begins.
void WebServerTest::strictRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("statusLine");
    QTest::addColumn<QByteArray>("header"); // a header line the answer must have, or empty
    QTest::addColumn<bool>("closes");

    const QByteArray get = "GET /list.json HTTP/1.1\r\nHost: x\r\n";
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray bad = "HTTP/1.1 400 Bad Request\r\n";
    QTest::newRow("a plain poll stays open") << get + "\r\n"
                                             << ok << QByteArray("Cache-Control: no-cache") << false;
    // The three bytes of body have to be read and dropped. Left in the stream, "abc" would become
    // the start of the next request, which strictRequests() sends on the same connection.
    QTest::newRow("repeated equal lengths are one length")
        << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nContent-Length: 3\r\n\r\nabc") << ok
        << QByteArray() << false;
    // With 3 and 40 both given, two readers of the stream could disagree on where the request
    // ends, so neither is chosen.
    QTest::newRow("conflicting lengths")
        << get + "Content-Length: 3\r\nContent-Length: 40\r\n\r\nabc" << bad << QByteArray() << true;
    QTest::newRow("a list of lengths that disagree")
        << get + "Content-Length: 3, 4\r\n\r\nabc" << bad << QByteArray() << true;
    QTest::newRow("negative length") << get + "Content-Length: -1\r\n\r\n" << bad << QByteArray() << true;
    QTest::newRow("length that is no number") << get + "Content-Length: 1e3\r\n\r\n"
                                              << bad << QByteArray() << true;
    // Refused on the declared number alone: the row sends no body.
    QTest::newRow("huge length") << get + "Content-Length: 99999999999\r\n\r\n"
                                 << QByteArray("HTTP/1.1 413 ") << QByteArray() << true;
    QTest::newRow("no Host under HTTP/1.1")
        << QByteArray("GET / HTTP/1.1\r\n\r\n") << bad << QByteArray() << true;
    QTest::newRow("two Hosts") << get + "Host: y\r\n\r\n" << bad << QByteArray() << true;
    QTest::newRow("HTTP/1.0 without keep-alive is closed after its answer")
        << QByteArray("GET /list.json HTTP/1.0\r\n\r\n") << ok << QByteArray("Connection: close") << true;
    QTest::newRow("HTTP/1.0 with keep-alive stays")
        << QByteArray("GET /list.json HTTP/1.0\r\nConnection: keep-alive\r\n\r\n") << ok
        << QByteArray("Connection: keep-alive") << false;
    // A higher minor version stays compatible in HTTP, so 1.7 is served, while a new major
    // version, as in the next row, is not.
    QTest::newRow("a later HTTP/1 is answered as 1.1")
        << QByteArray("GET / HTTP/1.7\r\nHost: x\r\n\r\n") << ok << QByteArray() << false;
    QTest::newRow("HTTP/2 in plain text") << QByteArray("GET / HTTP/2.0\r\nHost: x\r\n\r\n")
                                          << QByteArray("HTTP/1.1 505 ") << QByteArray() << true;
    QTest::newRow("a version in lower case")
        << QByteArray("GET / http/1.1\r\nHost: x\r\n\r\n") << bad << QByteArray() << true;
    QTest::newRow("no version at all")
        << QByteArray("GET /\r\nHost: x\r\n\r\n") << bad << QByteArray() << true;
    QTest::newRow("a folded header") << get + "X-A: 1\r\n  2\r\n\r\n" << bad << QByteArray() << true;
    QTest::newRow("a space before the colon")
        << QByteArray("GET / HTTP/1.1\r\nHost : x\r\n\r\n") << bad << QByteArray() << true;
    QTest::newRow("a chunked body") << get + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n"
                                    << QByteArray("HTTP/1.1 501 ") << QByteArray() << true;
    // The 500 bytes are announced but not sent. The refusal has to come without them, and the
    // connection must close, because a client could still send the body and it would be taken for
    // a request.
    QTest::newRow("POST that waits to send its body is refused at once")
        << QByteArray(
               "POST /list.json HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\nExpect: 100-continue\r\n\r\n")
        << QByteArray("HTTP/1.1 405 ") << QByteArray("Allow: GET, HEAD") << true;
    QTest::newRow("an expectation nobody knows") << get + "Expect: a-miracle\r\n\r\n"
                                                 << QByteArray("HTTP/1.1 417 ") << QByteArray() << true;
    // Without a Content-Length there is nothing to wait for, so no interim answer may be sent: a
    // "HTTP/1.1 100" line would make two status lines and fail the count.
    QTest::newRow("100-continue without a body is no wait") << get + "Expect: 100-continue\r\n\r\n"
                                                            << ok << QByteArray() << false;
    QTest::newRow("a websocket upgrade gets one refusal")
        << get + "Upgrade: websocket\r\nConnection: Upgrade\r\n\r\n"
        << QByteArray("HTTP/1.1 404 ") << QByteArray("Connection: close") << true;
    QTest::newRow("the favicon is the program's icon")
        << QByteArray("GET /favicon.ico HTTP/1.1\r\nHost: x\r\n\r\n") << ok
        << QByteArray("Content-Type: image/x-icon") << false;
    // HTTP/1.1 servers must accept a target with scheme and host. Both are dropped, as is the
    // query, leaving /list.json.
    QTest::newRow("an absolute address as the target")
        << QByteArray("GET http://x/list.json?t=1 HTTP/1.1\r\nHost: x\r\n\r\n") << ok
        << QByteArray("Content-Type: application/json") << false;
    QTest::newRow("an asterisk is for OPTIONS only")
        << QByteArray("GET * HTTP/1.1\r\nHost: x\r\n\r\n") << bad << QByteArray() << true;
    QTest::newRow("empty lines before a request are skipped") << "\r\n\r\n" + get + "\r\n"
                                                              << ok << QByteArray() << false;
    // A quality of zero means "not acceptable", so finding the word gzip in the header is not
    // enough to compress.
    QTest::newRow("gzip refused by its quality")
        << get + "Accept-Encoding: gzip;q=0, identity\r\n\r\n"
        << ok << QByteArray("Content-Type: application/json") << false;
}

void WebServerTest::strictRequests() {
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, statusLine);
    QFETCH(QByteArray, header);
    QFETCH(bool, closes);

    Served served;
    served.server.publish(sportList());
    RawClient raw(served.server.port());
    const QByteArray answer = raw.exchange(request);
    QVERIFY2(answer.startsWith(statusLine), answer.constData());
    QCOMPARE(answer.count("HTTP/1.1 "), 1);
    // The line breaks around the header demand a complete line, so a value that merely begins with
    // the expected text does not pass.
    QVERIFY2(header.isEmpty() || headOf(answer).contains("\r\n" + header + "\r\n"), answer.constData());
    // Every answer says when it was made, as HTTP writes a date.
    QVERIFY(QRegularExpression(
                QStringLiteral("^[A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d GMT$"))
                .match(QString::fromLatin1(headerValue(answer, "Date")))
                .hasMatch());
    // No row accepts gzip, so a compressed answer would be one that the client had not asked for.
    QVERIFY(!headerValue(answer, "Content-Encoding").contains("gzip"));
    if (closes) {
        QVERIFY(raw.closedByServer());
    } else {
        // An open socket alone would prove little. A second request that gets a proper answer
        // shows that the first was consumed exactly, with no bytes left over.
        QVERIFY(raw.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK\r\n"));
    }
}

void WebServerTest::gzipForBrowsersThatTakeIt() {
    Served served;
    served.server.publish(sportList());
    const QByteArray json = toJson(sportList());
    RawClient raw(served.server.port());
    const QByteArray plain = raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    const QByteArray packed =
        raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\nAccept-Encoding: br, gzip\r\n\r\n");
    // Without Accept-Encoding the plain bytes are sent; the packed answer then has to unpack to
    // those same bytes. Vary tells caches that the two must be kept apart.
    QCOMPARE(bodyOf(plain), json);
    QCOMPARE(headerValue(packed, "Content-Encoding"), QByteArray("gzip"));
    QCOMPARE(headerValue(packed, "Vary"), QByteArray("Accept-Encoding"));
    QCOMPARE(gunzip(bodyOf(packed)), json);
    // Two representations, two tags; each revalidates as itself.
    const QByteArray tag = headerValue(packed, "ETag");
    QVERIFY(tag != headerValue(plain, "ETag"));
    QVERIFY(raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nIf-None-Match: " +
                         tag + "\r\n\r\n")
                .startsWith("HTTP/1.1 304 "));
    // What it saves on a squad of 25 lanes and on 10,000.
    for (const int lanes : {25, 10000}) {
        const QByteArray body = toJson(longList(lanes));
        qInfo("%d lanes: %lld bytes of JSON, %lld gzip'ed (%.0f %% saved)", lanes, qlonglong(body.size()),
              qlonglong(web::gzip(body).size()),
              100.0 - 100.0 * double(web::gzip(body).size()) / double(body.size()));
    }
    // The page itself comes compressed too; the icon does not.
    QCOMPARE(
        gunzip(bodyOf(raw.exchange("GET / HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n"))).left(15),
        QByteArray("<!DOCTYPE html>"));
    // The value is empty when the header is absent, which is how an uncompressed answer is
    // recognised here.
    QVERIFY(headerValue(raw.exchange("GET /favicon.ico HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n"),
                        "Content-Encoding")
                .isEmpty());
}

void WebServerTest::listOfTenThousandLanesIsServed() {
    Served served;
    const ListSnapshot big = longList(10000);
    served.server.publish(big);
    const QByteArray json = toJson(big);
    // The shift binds before the comparison, so the list has to be larger than 1048576 bytes. A
    // smaller one would not test delivery in many portions.
    QVERIFY(json.size() > 1 << 20);
    RawClient raw(served.server.port());
    const QByteArray plain = raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY(plain.startsWith("HTTP/1.1 200 OK\r\n"));
    // Comparing the sizes first gives a short and telling failure if the answer was cut off, ahead
    // of the comparison of the full content.
    QCOMPARE(bodyOf(plain).size(), json.size());
    QCOMPARE(bodyOf(plain), json);
    const QByteArray packed =
        raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n");
    QCOMPARE(gunzip(bodyOf(packed)), json);
    // A slow but moving transfer must not be taken for a reader that has stopped.
    QCOMPARE(served.server.connectionCounts().stuck, 0u);
}

void WebServerTest::refusalIsReadableAndSaysWhenToComeBack() {
    ConnectionLimits limits;
    limits.maxOpen = 1;
    Served served(limits);
    RawClient held(served.server.port());
    QVERIFY(serverHolds(served.server, 1));

    // The refused browser sends its request at once, as a browser does; the answer reaches it
    // whole and the connection ends in an orderly close, not a reset.
    RawClient refused(served.server.port());
    const QByteArray answer = refused.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n"), answer.constData());
    // The case leaves this limit at its default and reads it from the same structure, so the
    // expected value follows if the default changes.
    QCOMPARE(headerValue(answer, "Retry-After"), QByteArray::number(limits.retryAfterSeconds));
    QVERIFY(refused.closedByServer());
    QCOMPARE(refused.socket.error(), QAbstractSocket::RemoteHostClosedError);
}

void WebServerTest::oneAddressGetsItsShareOfPlaces() {
    ConnectionLimits limits;
    limits.maxPerAddress = 2;
    limits.loopbackExempt = false; // the test's browsers all come from this machine
    Served served(limits);
    std::vector<std::unique_ptr<RawClient>> laptop;
    for (int i = 0; i < 2; ++i) {
        laptop.push_back(std::make_unique<RawClient>(served.server.port()));
    }
    QVERIFY(serverHolds(served.server, 2));
    RawClient third(served.server.port());
    QVERIFY(third.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 503 "));
    // The two kinds of refusal are counted apart: crowded for an address that has used up its
    // share, refused for a house that is full. A browser gets a 503 either way.
    QCOMPARE(served.server.connectionCounts().crowded, 1u);
    QCOMPARE(served.server.connectionCounts().refused, 0u);

    // A place given back is the address's again; loopback as the program has it has no cap.
    laptop.front()->socket.disconnectFromHost();
    QVERIFY(serverHolds(served.server, 1));
    RawClient again(served.server.port());
    // One laptop connection is still open, so this is the second of two allowed places.
    QVERIFY(again.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 "));

    // A second server with default limits, where loopback is exempt: twelve connections from the
    // one address are let in and none is counted as crowded.
    Served plain;
    std::vector<std::unique_ptr<RawClient>> local;
    for (int i = 0; i < 12; ++i) {
        local.push_back(std::make_unique<RawClient>(plain.server.port()));
    }
    QVERIFY(serverHolds(plain.server, 12));
    QCOMPARE(plain.server.connectionCounts().crowded, 0u);
}

void WebServerTest::busyHouseTurnsItsPlacesOver() {
    ConnectionLimits limits;
    limits.maxOpen = 4;
    limits.busyPercent = 50; // busy with more than 2 open
    limits.busyKeepAliveMs = 2000;
    Served served(limits);
    const QByteArray poll = "GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n";

    RawClient first(served.server.port());
    RawClient second(served.server.port());
    QVERIFY(serverHolds(served.server, 2));
    QVERIFY(first.exchange(poll).startsWith("HTTP/1.1 200 "));
    // Now both connections are 2500 milliseconds old, past the short keep-alive of 2000. With 2 of
    // 4 open the house is at the threshold but not above it, so age has no effect yet.
    served.clock.advance(2500);
    // Not busy: the connection stays however long it has been open.
    QVERIFY(!first.exchange(poll).contains("Connection: close"));

    RawClient third(served.server.port());
    RawClient fourth(served.server.port());
    // Four open is more than two, so the house is busy from here on. The two newcomers have age
    // zero on the virtual clock, since it has not moved since they came.
    QVERIFY(serverHolds(served.server, 4));
    QVERIFY(third.exchange(poll).startsWith("HTTP/1.1 200 "));
    // Busy: an answered connection older than the short keep-alive is answered and closed...
    const QByteArray last = first.exchange(poll);
    QVERIFY2(last.startsWith("HTTP/1.1 200 ") && last.contains("\r\nConnection: close\r\n"),
             last.constData());
    QVERIFY(first.closedByServer());
    QCOMPARE(served.server.connectionCounts().turnedOver, 1u);
    // ...a young one is not, and while the house stays busy (3 of 4) a quiet one goes after the
    // short keep-alive, not the long idle time.
    QVERIFY(serverHolds(served.server, 3));
    QVERIFY(!third.exchange(poll).contains("Connection: close"));
    served.clock.advance(limits.busyKeepAliveMs);
    QVERIFY(third.closedByServer());
}

void WebServerTest::readersThatNeverReadHoldBoundedMemory() {
    ConnectionLimits limits;
    Served served(limits);
    served.server.publish(longList(400));
    // The extra 1024 bytes leave room for the answer's headers, which count in the queue but are
    // not part of the JSON.
    const qsizetype answerBytes = toJson(longList(400)).size() + 1024;
    constexpr int Phones = 20;
    std::vector<int> phones;
    for (int i = 0; i < Phones; ++i) {
        const int phone = phoneThatNeverReads(served.server.port());
        QVERIFY(phone >= 0);
        phones.push_back(phone);
    }
    // Each stops being read at its bound: what waits is at most the bound and one answer each.
    QVERIFY(QTest::qWaitFor([&] { return served.server.queuedBytes() > Phones * limits.maxQueuedBytes; },
                            WaitMs));
    // Real time for the queues to grow further if reading had not stopped. Without the pause the
    // upper bound would be checked at the moment the lower one was passed, and could hold by
    // chance.
    QTest::qWait(200);
    // One answer is allowed on top of the bound because the bound is noticed after an answer has
    // been queued. Were the bound 65536 and an answer 30000 bytes, 20 phones could hold 20 * 95536
    // = 1910720 bytes.
    QVERIFY2(served.server.queuedBytes() <= Phones * (limits.maxQueuedBytes + answerBytes),
             QByteArray::number(served.server.queuedBytes()).constData());
    served.clock.advance(limits.stuckMs);
    QVERIFY(QTest::qWaitFor([&] { return served.server.connectionCounts().stuck == Phones; }, WaitMs));
    QVERIFY(serverHolds(served.server, 0));
    // Ending the connections must also take their bytes off the total, or the figure would creep
    // up over a long day.
    QCOMPARE(served.server.queuedBytes(), 0);
    for (const int phone : phones) {
        ::close(phone);
    }
}

void WebServerTest::servedFromAThreadOfItsOwn() {
    VirtualClock unused;
    // The same server as elsewhere, but with a thread of its own, so its calls here cross from one
    // thread to the other. The clock is passed because the constructor needs one; the case does
    // not move it.
    WebServer server(unused, {}, WebServer::Thread::Own);
    QVERIFY(server.servingThread() != QThread::currentThread());
    QVERIFY(server.start(QHostAddress::LocalHost, 0));
    server.publish(sportList());
    RawClient raw(server.port());
    QCOMPARE(bodyOf(raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n")), toJson(sportList()));
    // A list handed over meanwhile is what the next request gets.
    ListSnapshot changed = sportList();
    changed.list.caption = QStringLiteral("Skjutlag 2");
    server.publish(changed);
    // The request follows directly on publish() with no wait between, so a handed-over list must
    // be in force by the time the next request is answered.
    QCOMPARE(bodyOf(raw.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n")), toJson(changed));
    QCOMPARE(server.counts().answered, 2u);
    server.stop();
    QVERIFY(raw.closedByServer());
}

void WebServerTest::ownThreadEndsWithItsConnections() {
    VirtualClock unused;
    auto server = std::make_unique<WebServer>(unused, ConnectionLimits{}, WebServer::Thread::Own);
    QVERIFY(server->start(QHostAddress::LocalHost, 0));
    server->publish(longList(400));
    // One browser between polls, one that asks again and again and never reads.
    RawClient browser(server->port());
    QVERIFY(browser.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 OK\r\n"));
    const int phone = phoneThatNeverReads(server->port());
    QVERIFY(phone >= 0);
    // Makes sure the server is destroyed while answers are still waiting to be sent, which is the
    // harder of the two endings tested here.
    QVERIFY(QTest::qWaitFor([&] { return server->queuedBytes() > 0; }, WaitMs));

    // The program ends: the server goes with its thread, and every browser sees its connection end.
    server.reset();
    QVERIFY(browser.closedByServer());
    char sink[65536];
    ssize_t got = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            // A positive count is data sent before the end; it is thrown away and the wait tries
            // again. Zero is an orderly close, and an error other than "nothing there yet" is a
            // reset. Both mean that the connection has ended.
            got = ::recv(phone, sink, sizeof sink, MSG_DONTWAIT);
            return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
        },
        WaitMs));
    ::close(phone);
}

// The two rows mirror each other: bound to one family's loopback, the server must answer there and
// be out of reach on the other.
void WebServerTest::listensOnTheAddressItIsGiven_data() {
    QTest::addColumn<QHostAddress>("bind");
    QTest::addColumn<QHostAddress>("reachable");
    QTest::addColumn<QHostAddress>("unreachable");
    QTest::newRow("IPv4 loopback") << QHostAddress(QHostAddress::LocalHost)
                                   << QHostAddress(QHostAddress::LocalHost)
                                   << QHostAddress(QHostAddress::LocalHostIPv6);
    QTest::newRow("IPv6 loopback") << QHostAddress(QHostAddress::LocalHostIPv6)
                                   << QHostAddress(QHostAddress::LocalHostIPv6)
                                   << QHostAddress(QHostAddress::LocalHost);
}

void WebServerTest::listensOnTheAddressItIsGiven() {
    QFETCH(QHostAddress, bind);
    QFETCH(QHostAddress, reachable);
    QFETCH(QHostAddress, unreachable);

    VirtualClock clock;
    WebServer server(clock);
    if (!server.start(bind, 0)) {
        // A machine without IPv6 cannot bind the address, which says nothing about the server, so
        // the row is skipped and not failed.
        QSKIP("this machine has no such address");
    }
    // True only if a fresh connection is made and the page is served over it. A refused connection
    // gives false, so the same helper serves for both the reachable and the unreachable address.
    const auto answers = [&](const QHostAddress& to) {
        QTcpSocket socket;
        socket.connectToHost(to, server.port());
        if (!QTest::qWaitFor(
                [&] {
                    return socket.state() != QAbstractSocket::HostLookupState &&
                           socket.state() != QAbstractSocket::ConnectingState;
                },
                WaitMs) ||
            socket.state() != QAbstractSocket::ConnectedState) {
            return false;
        }
        socket.write("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray received;
        (void)QTest::qWaitFor(
            [&] {
                received += socket.readAll();
                return received.contains("\r\n\r\n");
            },
            WaitMs);
        return received.startsWith("HTTP/1.1 200 OK\r\n");
    };
    QVERIFY(answers(reachable));
    QVERIFY(!answers(unreachable));

    // The port taken: a second server cannot have it, and the first goes on serving.
    WebServer second(clock);
    // Asks for the very port the first server holds. The failed start has to leave the second not
    // listening, and the last check shows that the first was not disturbed.
    QVERIFY(!second.start(bind, server.port()));
    QVERIFY(!second.listening());
    QVERIFY(answers(reachable));
}

// The threads of this process with the given name, as the system lists them.
int threadsNamed(const QByteArray& name) {
    int count = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // The comm file ends with a line break, hence the trimming. A thread may end between the
        // listing and the opening; its file then fails to open and it is not counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) {
            ++count;
        }
    }
    return count;
}

void WebServerTest::viewNeverStartedHasNoThread() {
    VirtualClock unused;
    ConnectionLimits limits;
    // One connection per address, with loopback counted too: two clients from this machine would
    // not both get in. The later part of the case uses this to show that the proxy setting took
    // effect.
    limits.maxPerAddress = 1;
    limits.loopbackExempt = false;
    // Qt's threads are detached: one that ended in a test before may be listed a moment longer.
    QTRY_COMPARE(threadsNamed("kvalvy-web"), 0);
    {
        // What the program does with the web view off: lists handed over, options set, a stop.
        WebServer server(unused, limits, WebServer::Thread::Own);
        server.publish(sportList());
        server.setTrustedProxy(QHostAddress::LocalHost);
        server.stop();
        QCOMPARE(threadsNamed("kvalvy-web"), 0);
        QCOMPARE(server.openConnections(), 0);
        QCOMPARE(server.connectionCounts().accepted, 0u);
        // The list is kept although nothing is listening, in the same form in which it would be
        // served.
        QVERIFY(server.published() == toJson(sportList()));

        // Started later, it serves the list handed over before, and the proxy set before is
        // the gate's: its connections have no cap of their own.
        QVERIFY(server.start(QHostAddress::LocalHost, 0));
        // The thread comes into being with start(), not with the constructor or the calls before
        // it.
        QCOMPARE(threadsNamed("kvalvy-web"), 1);
        RawClient first(server.port());
        RawClient second(server.port());
        QCOMPARE(bodyOf(first.exchange("GET /list.json HTTP/1.1\r\nHost: x\r\n\r\n")), toJson(sportList()));
        QVERIFY(second.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n").startsWith("HTTP/1.1 200 "));
        QCOMPARE(server.connectionCounts().crowded, 0u);
    }
    // Leaving the block destroyed the server and with it the thread. The check is retried for a
    // while, since the system may still list a thread that is just ending.
    QTRY_COMPARE(threadsNamed("kvalvy-web"), 0);
}

void WebServerTest::mirrorFolderGetsThePageAndEveryList() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Neither www nor kvalvy exists in the fresh folder, so setting the mirror has to create both
    // levels.
    const QString mirror = folder.filePath(QStringLiteral("www/kvalvy"));
    Served served;
    served.server.publish(sportList());
    QVERIFY(served.server.setMirrorFolder(mirror));
    const auto read = [&](const QString& name) {
        QFile file(QDir(mirror).filePath(name));
        // The placeholder text differs from any file expected here, so a missing file fails the
        // comparison and is named in its message.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    // The same bytes as the routes serve, so the page works from any web server.
    RawClient raw(served.server.port());
    QCOMPARE(read(QStringLiteral("index.html")), bodyOf(raw.exchange("GET / HTTP/1.1\r\nHost: x\r\n\r\n")));
    QCOMPARE(read(QStringLiteral("kvalvy.js")),
             bodyOf(raw.exchange("GET /kvalvy.js HTTP/1.1\r\nHost: x\r\n\r\n")));
    // The list was published before the folder was set, so setting it must write out the current
    // list and not wait for the next one.
    QCOMPARE(read(QStringLiteral("list.json")), toJson(sportList()));

    ListSnapshot changed = sportList();
    changed.list.rows[0][2] = {QStringLiteral("586"), true};
    served.server.publish(changed);
    // Read right after publish() without a wait: with the server in this thread, the file is up to
    // date when the call returns.
    QCOMPARE(read(QStringLiteral("list.json")), toJson(changed));
    // Each file written whole and renamed into place: nothing else is left in the folder.
    QCOMPARE(QDir(mirror).entryList(QDir::Files, QDir::Name),
             (QStringList{"favicon.ico", "index.html", "kvalvy.css", "kvalvy.js", "list.json"}));
}

// KVALVY_WEB_TEST_LOOP=epoll runs every case on the web thread's own event loop, where the
// connections are watched by the loop itself rather than through Qt's socket notifiers.
int main(int argc, char** argv) {
    if (qEnvironmentVariable("KVALVY_WEB_TEST_LOOP") == QStringLiteral("epoll")) {
        // The dispatcher has to be installed before the application object exists, because that
        // object creates a default one if it finds none. Qt takes ownership, so it is not deleted
        // here. When the variable is unset or has another value, Qt's usual loop is used.
        QCoreApplication::setEventDispatcher(new EpollDispatcher);
    }
    QCoreApplication application(argc, argv);
    WebServerTest test;
    // The result is zero when the cases passed and nonzero otherwise, which makes it fit as the
    // exit code.
    return QTest::qExec(&test, argc, argv);
}
#include "test_web_server.moc"
