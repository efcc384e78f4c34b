// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/web_server.h"

#include "platform/clock.h"
#include "web/entity_tag.h"
#include "web/epoll_dispatcher.h"
#include "web/gzip.h"
#include "web/web_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QThread>

#include <array>
#include <optional>
#include <utility>

namespace web {

namespace {

const QByteArray ListPath = QByteArrayLiteral("/list.json");
const QByteArray PlainText = QByteArrayLiteral("text/plain; charset=utf-8");

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Content Too Large";
    case 417:
        return "Expectation Failed";
    case 501:
        return "Not Implemented";
    case 505:
        return "HTTP Version Not Supported";
    default:
        break;
    }
    return "Error";
}

// The tag of the gzip form of a body: another representation, so another strong tag.
QByteArray gzipTag(const QByteArray& tag) {
    return tag.endsWith('"') ? tag.left(tag.size() - 1) + "-gz\"" : tag + "-gz";
}

// One body as it is served: plain and, where it pays, gzip'ed, each with its tag.
struct Representation {
    QByteArray contentType;
    QByteArray body;
    QByteArray tag;
    bool compressible = false;
    std::optional<QByteArray> gzipBody; // made at the first request that accepts gzip
    QByteArray gzipTag;
    // The heads of its answers, plain and gzip'ed, 200 and 304, made at the first of each in a
    // second (the Date moves once a second), so that most requests only share them.
    std::array<QByteArray, 4> heads;
    qint64 headsSecond = -1;
    bool headsPublic = false;

    const QByteArray& gzipped() {
        if (!gzipBody) {
            gzipBody = gzip(body);
            gzipTag = web::gzipTag(tag);
        }
        return *gzipBody;
    }
};

struct Publication {
    ListSnapshot snapshot;
    quint64 version = 0;
    QByteArray tag;
};

} // namespace

struct WebServer::Shared {
    std::atomic<std::shared_ptr<const Publication>> published;
    // The version of what is published, stored after it: a request looks at this alone while
    // the list stays the same.
    std::atomic<quint64> version{0};
    std::atomic<quint64> answered{0};
    std::atomic<quint64> notModified{0};
    std::atomic<bool> publicCaching{false};
    ConnectionLimits limits;
};

// Everything that lives in the serving thread: the clock there, the listening gate and its
// connections, the fixed routes and the list as last rendered.
struct WebServer::Core {
    Core(std::shared_ptr<Shared> withShared, Clock* callerClock)
        : shared(std::move(withShared)) {
        if (callerClock == nullptr) {
            ownClock = std::make_unique<RealClock>();
        }
        Clock& clock = callerClock != nullptr ? *callerClock : *ownClock;
        gate = std::make_unique<ConnectionGate>(
            clock, shared->limits, [this](const ParsedRequest& parsed) { return answer(parsed); });
        addPageResource("/", QStringLiteral(":/web/index.html"), "text/html; charset=utf-8", true);
        addPageResource("/kvalvy.css", QStringLiteral(":/web/kvalvy.css"), "text/css; charset=utf-8", true);
        addPageResource("/kvalvy.js", QStringLiteral(":/web/kvalvy.js"), "text/javascript; charset=utf-8",
                        true);
        addPageResource("/favicon.ico", QStringLiteral(":/web/favicon.ico"), "image/x-icon", false);
    }

    void addPageResource(const QByteArray& path, const QString& file, const QByteArray& contentType,
                         bool compressible) {
        QFile resource(file);
        if (!resource.open(QIODevice::ReadOnly)) {
            qCCritical(lcWeb) << "Web view: the page" << file << "is missing from the program";
            return;
        }
        const QByteArray body = resource.readAll();
        fixed.insert(path,
                     Representation{contentType, body, entityTag(body), compressible, {}, {}, {}, -1, false});
    }

    Representation& list() {
        if (rendered && renderedVersion == shared->version.load(std::memory_order_acquire)) {
            return *rendered;
        }
        const std::shared_ptr<const Publication> current = shared->published.load();
        if (!rendered || renderedVersion != current->version) {
            QByteArray body = toJson(current->snapshot);
            QByteArray tag = current->tag.isEmpty() ? entityTag(body) : current->tag;
            rendered = Representation{
                "application/json", std::move(body), std::move(tag), true, {}, {}, {}, -1, false};
            renderedVersion = current->version;
        }
        return *rendered;
    }

    // The time of the answer, as HTTP writes it; made anew once a second.
    const QByteArray& date() {
        const qint64 second = QDateTime::currentSecsSinceEpoch();
        if (second != dateSecond) {
            dateSecond = second;
            dateText = QLocale::c()
                           .toString(QDateTime::fromSecsSinceEpoch(second, Qt::UTC),
                                     QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                           .toLatin1();
        }
        return dateText;
    }

    static QByteArray headOf(int status, const QByteArray& date) {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\nDate: " + date +
               "\r\nContent-Security-Policy: default-src 'self'\r\nX-Content-Type-Options: nosniff\r\n";
    }

    HttpAnswer error(int status, bool head) {
        QByteArray body;
        switch (status) {
        case 404:
            body = QStringLiteral("Sidan finns inte.\n").toUtf8();
            break;
        case 405:
            body = QStringLiteral("Här kan man bara läsa.\n").toUtf8();
            break;
        default:
            body = QStringLiteral("Frågan kunde inte läsas.\n").toUtf8();
            break;
        }
        QByteArray headers =
            headOf(status, date()) + "Content-Type: " + PlainText + "\r\nCache-Control: no-cache\r\n";
        if (status == 405) {
            headers += "Allow: GET, HEAD\r\n";
        }
        headers += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        shared->answered++;
        return HttpAnswer{headers, body, !head, status >= 400 && status != 404 && status != 405};
    }

    HttpAnswer answer(const ParsedRequest& parsed) {
        const HttpRequest& request = parsed.request;
        if (parsed.state == Parse::Bad) {
            return error(parsed.status, false);
        }
        const bool head = request.method == "HEAD";
        // The view has no use for an upgraded connection: one refusal, and the connection ends.
        if (!request.value("upgrade").isEmpty()) {
            HttpAnswer refusal = error(404, head);
            refusal.close = true;
            return refusal;
        }
        if (request.method != "GET" && !head) {
            return error(405, false);
        }
        const bool isList = request.path == ListPath;
        const auto found = fixed.find(request.path);
        if (!isList && found == fixed.end()) {
            return error(404, head);
        }
        Representation& resource = isList ? list() : found.value();
        const bool gzipped = resource.compressible && request.acceptsGzip();
        const QByteArray& body = gzipped ? resource.gzipped() : resource.body;
        const QByteArray& tag = gzipped ? resource.gzipTag : resource.tag;
        const bool unchanged = noneMatchNames(request.value("if-none-match"), tag);
        const bool publicList = isList && shared->publicCaching;
        const QByteArray& today = date();
        if (resource.headsSecond != dateSecond || resource.headsPublic != publicList) {
            resource.heads = {};
            resource.headsSecond = dateSecond;
            resource.headsPublic = publicList;
        }
        QByteArray& headers = resource.heads[size_t(gzipped) * 2 + size_t(unchanged)];
        if (headers.isEmpty()) {
            headers = headOf(unchanged ? 304 : 200, today) + "Content-Type: " + resource.contentType +
                      "\r\nETag: " + tag +
                      "\r\nCache-Control: " + (publicList ? "public, max-age=1" : "no-cache") + "\r\n";
            if (resource.compressible) {
                headers += "Vary: Accept-Encoding\r\n";
            }
            if (!unchanged) {
                if (gzipped) {
                    headers += "Content-Encoding: gzip\r\n";
                }
                headers += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
            }
        }
        shared->answered++;
        if (unchanged) {
            shared->notModified++;
            return HttpAnswer{headers, {}, false, false};
        }
        return HttpAnswer{headers, body, !head, false};
    }

    // Writes a file of the mirror whole under a temporary name and renames it into place, so that
    // a web server or a sync reading the folder never sees half a file.
    bool mirrorFile(const QString& name, const QByteArray& body) {
        QSaveFile file(QDir(mirror).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
            if (!mirrorFailed) {
                qCWarning(lcWeb) << "Web view: cannot write" << file.fileName() << "-" << file.errorString();
            }
            mirrorFailed = true;
            return false;
        }
        mirrorFailed = false;
        return true;
    }

    bool startMirror(const QString& folder) {
        mirror = folder;
        mirroredVersion = 0;
        if (mirror.isEmpty()) {
            return true;
        }
        if (!QDir().mkpath(mirror)) {
            qCWarning(lcWeb) << "Web view: cannot make the folder" << mirror;
            return false;
        }
        bool ok = true;
        for (auto it = fixed.cbegin(); it != fixed.cend(); ++it) {
            ok = mirrorFile(QString::fromLatin1(it.key() == "/" ? QByteArray("index.html") : it.key().mid(1)),
                            it.value().body) &&
                 ok;
        }
        return mirrorList() && ok;
    }

    bool mirrorList() {
        if (mirror.isEmpty()) {
            return true;
        }
        Representation& current = list();
        if (renderedVersion == mirroredVersion) {
            return true;
        }
        mirroredVersion = renderedVersion;
        return mirrorFile(QStringLiteral("list.json"), current.body);
    }

    std::shared_ptr<Shared> shared;
    std::unique_ptr<RealClock> ownClock;
    QString mirror;
    quint64 mirroredVersion = 0;
    bool mirrorFailed = false;
    std::unique_ptr<ConnectionGate> gate;
    QHash<QByteArray, Representation> fixed;
    std::optional<Representation> rendered;
    quint64 renderedVersion = 0;
    qint64 dateSecond = -1;
    QByteArray dateText;
};

template <typename F> void WebServer::inServingThread(F&& work) {
    makeCore();
    if (m_thread) {
        QMetaObject::invokeMethod(m_context, std::forward<F>(work), Qt::BlockingQueuedConnection);
    } else {
        work();
    }
}

WebServer::WebServer(Clock& clock, const ConnectionLimits& limits, Thread thread)
    : m_shared(std::make_shared<Shared>())
    , m_clock(&clock)
    , m_ownThread(thread == Thread::Own) {
    m_shared->limits = limits;
    publish({});
}

// The serving side (its thread, the page read from the program, the gate) is made when the
// server is first asked for something of it: a program whose web view stays off has none.
void WebServer::makeCore() const {
    if (m_core != nullptr) {
        return;
    }
    if (!m_ownThread) {
        m_core = new Core(m_shared, m_clock);
        return;
    }
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("kvalvy-web"));
    // KVALVY_WEB_DISPATCHER=qt keeps Qt's own event loop there, to measure the two side by side.
    if (qEnvironmentVariable("KVALVY_WEB_DISPATCHER") != QStringLiteral("qt")) {
        m_thread->setEventDispatcher(new EpollDispatcher);
    }
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    m_thread->start();
    QMetaObject::invokeMethod(
        m_context, [this] { m_core = new Core(m_shared, nullptr); }, Qt::BlockingQueuedConnection);
}

WebServer::~WebServer() {
    if (m_core == nullptr) {
        return;
    }
    inServingThread([this] {
        delete m_core;
        m_core = nullptr;
    });
    if (m_thread) {
        m_context->deleteLater();
        m_thread->quit();
        m_thread->wait();
    }
}

bool WebServer::start(const QHostAddress& address, quint16 port) {
    stop();
    bool ok = false;
    QString failure;
    inServingThread([&] {
        ok = m_core->gate->listen(address, port);
        m_port = ok ? m_core->gate->serverPort() : 0;
        failure = m_core->gate->errorString();
    });
    if (!ok) {
        qCWarning(lcWeb) << "Web view: cannot listen on" << address.toString() << "port" << port << "-"
                         << failure;
        return false;
    }
    m_listening = true;
    qCInfo(lcWeb) << "Web view listening on" << address.toString() << "port" << m_port;
    return true;
}

void WebServer::stop() {
    const bool was = m_listening;
    if (m_core == nullptr) {
        return;
    }
    inServingThread([this] {
        m_core->gate->close();
        m_core->gate->closeAll();
    });
    m_listening = false;
    m_port = 0;
    if (was) {
        qCInfo(lcWeb) << "Web view stopped";
    }
}

void WebServer::publish(const ListSnapshot& snapshot, const QByteArray& tag) {
    m_shared->published.store(std::make_shared<const Publication>(Publication{snapshot, ++m_version, tag}));
    m_shared->version.store(m_version, std::memory_order_release);
    if (!m_mirroring || m_core == nullptr) {
        return;
    }
    if (m_thread) {
        // Several lists handed over before the server's thread gets to it are written once.
        QMetaObject::invokeMethod(
            m_context, [core = m_core] { core->mirrorList(); }, Qt::QueuedConnection);
    } else {
        m_core->mirrorList();
    }
}

void WebServer::setTrustedProxy(const QHostAddress& proxy) {
    if (m_core == nullptr) {
        m_shared->limits.trustedProxy = proxy; // the gate takes it when it is made
        return;
    }
    inServingThread([&] { m_core->gate->setTrustedProxy(proxy); });
}

bool WebServer::setMirrorFolder(const QString& folder) {
    bool ok = false;
    inServingThread([&] { ok = m_core->startMirror(folder); });
    m_mirroring = !folder.isEmpty();
    return ok;
}

QByteArray WebServer::published() const {
    return toJson(m_shared->published.load()->snapshot);
}

void WebServer::setPublicCaching(bool on) {
    m_shared->publicCaching = on;
}

WebServer::Counts WebServer::counts() const {
    return {m_shared->answered.load(), m_shared->notModified.load()};
}

ConnectionCounts WebServer::connectionCounts() const {
    return m_core != nullptr ? m_core->gate->counts() : ConnectionCounts{};
}

int WebServer::openConnections() const {
    return m_core != nullptr ? m_core->gate->openConnections() : 0;
}

qint64 WebServer::queuedBytes() const {
    return m_core != nullptr ? m_core->gate->queuedBytes() : 0;
}

QThread* WebServer::servingThread() const {
    makeCore();
    return m_thread ? m_thread.get() : QThread::currentThread();
}

} // namespace web
