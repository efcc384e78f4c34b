// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/web_server.h"

#include "web/entity_tag.h"
#include "web/web_log.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>

#include <utility>

namespace web {

namespace {

using Status = QHttpServerResponder::StatusCode;
using Method = QHttpServerRequest::Method;

const QString ListPath = QStringLiteral("/list.json");
const QByteArray Json = QByteArrayLiteral("application/json");
const QByteArray PlainText = QByteArrayLiteral("text/plain; charset=utf-8");

struct Header {
    QByteArray name;
    QByteArray value;
};

// One answer: status line, the headers every answer carries, the given ones, then the body
// unless the request was HEAD (which still learns the body's length).
void writeAnswer(QHttpServerResponder& responder, Status status, const QList<Header>& headers,
                 const QByteArray& body, bool withBody) {
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Security-Policy", "default-src 'self'");
    responder.writeHeader("X-Content-Type-Options", "nosniff");
    for (const Header& header : headers) {
        responder.writeHeader(header.name, header.value);
    }
    if (status != Status::NotModified) {
        responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    }
    responder.writeBody(withBody ? body : QByteArray());
}

bool asksToClose(const QHttpServerRequest& request) {
    return request.value("Connection").trimmed().compare("close", Qt::CaseInsensitive) == 0;
}

} // namespace

WebServer::WebServer(Clock& clock, const ConnectionLimits& limits, QObject* parent)
    : QAbstractHttpServer(parent)
    , m_gate(new ConnectionGate(clock, limits, this))
    , m_runTag(QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36)) {
    addPageResource(QStringLiteral("/"), QStringLiteral(":/web/index.html"), "text/html; charset=utf-8");
    addPageResource(QStringLiteral("/kvalvy.css"), QStringLiteral(":/web/kvalvy.css"),
                    "text/css; charset=utf-8");
    addPageResource(QStringLiteral("/kvalvy.js"), QStringLiteral(":/web/kvalvy.js"),
                    "text/javascript; charset=utf-8");
    publish({});
}

bool WebServer::start(const QHostAddress& address, quint16 port) {
    stop();
    if (!m_gate->listen(address, port)) {
        qCWarning(lcWeb) << "Web view: cannot listen on" << address.toString() << "port" << port << "-"
                         << m_gate->errorString();
        return false;
    }
    // The HTTP server takes the gate's connections from its first start on; a second bind would
    // take each of them twice.
    if (!m_bound) {
        bind(m_gate);
        m_bound = true;
    }
    qCInfo(lcWeb) << "Web view listening on" << address.toString() << "port" << m_gate->serverPort();
    return true;
}

void WebServer::stop() {
    if (m_gate->isListening()) {
        m_gate->close();
        qCInfo(lcWeb) << "Web view stopped";
    }
    m_gate->closeAll();
}

bool WebServer::listening() const {
    return m_gate->isListening();
}

quint16 WebServer::port() const {
    return m_gate->serverPort();
}

void WebServer::publish(const ListSnapshot& snapshot) {
    if (m_list && m_list->snapshot() == snapshot) {
        return;
    }
    const QByteArray tag = '"' + m_runTag + '-' + QByteArray::number(++m_publications) + '"';
    m_list = std::make_shared<const PublishedList>(snapshot, tag);
}

void WebServer::addPageResource(const QString& path, const QString& file, const QByteArray& contentType) {
    QFile resource(file);
    if (!resource.open(QIODevice::ReadOnly)) {
        qCCritical(lcWeb) << "Web view: the page" << file << "is missing from the program";
        return;
    }
    setResource(path, resource.readAll(), contentType);
}

void WebServer::setResource(const QString& path, const QByteArray& body, const QByteArray& contentType) {
    m_resources.insert(path, {body, contentType, entityTag(body)});
}

bool WebServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The view has no use for an upgraded connection: one refusal, and the connection ends.
    if (!request.value("Upgrade").isEmpty()) {
        answerError(request, socket, int(Status::NotFound));
        socket->disconnectFromHost();
        return true;
    }
    const Method method = request.method();
    if (method != Method::Get && method != Method::Head) {
        answerError(request, socket, int(Status::MethodNotAllowed));
        return true;
    }
    const QString path = request.url().path();
    const auto found = m_resources.constFind(path);
    const bool list = path == ListPath;
    if (!list && found == m_resources.constEnd()) {
        answerError(request, socket, int(Status::NotFound));
        return true;
    }
    const Resource& resource = list ? Resource{m_list->json(), Json, m_list->tag()} : found.value();
    const bool unchanged = noneMatchNames(request.value("If-None-Match"), resource.tag);
    QHttpServerResponder responder = makeResponder(request, socket);
    writeAnswer(
        responder, unchanged ? Status::NotModified : Status::Ok,
        {{"Content-Type", resource.contentType}, {"ETag", resource.tag}, {"Cache-Control", "no-cache"}},
        resource.body, method == Method::Get && !unchanged);
    if (unchanged) {
        ++m_counts.notModified;
    }
    answered(request, socket);
    return true;
}

void WebServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    answerError(request, socket, int(Status::NotFound));
}

void WebServer::answerError(const QHttpServerRequest& request, QTcpSocket* socket, int status) {
    const bool notAllowed = status == int(Status::MethodNotAllowed);
    const QByteArray body = notAllowed ? QStringLiteral("Här kan man bara läsa.\n").toUtf8()
                                       : QStringLiteral("Sidan finns inte.\n").toUtf8();
    QList<Header> headers{{"Content-Type", PlainText}, {"Cache-Control", "no-cache"}};
    if (notAllowed) {
        headers.append(Header{"Allow", "GET, HEAD"});
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    writeAnswer(responder, Status(status), headers, body, request.method() != Method::Head);
    answered(request, socket);
}

void WebServer::answered(const QHttpServerRequest& request, QTcpSocket* socket) {
    ++m_counts.answered;
    m_gate->answered(socket);
    if (asksToClose(request)) {
        socket->disconnectFromHost();
    }
}

QByteArray WebServer::published() const {
    return m_list->json();
}

QByteArray WebServer::publishedTag() const {
    return m_list->tag();
}

} // namespace web
