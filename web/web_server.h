// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "web/connection_gate.h"
#include "web/list_snapshot.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QString>

#include <memory>

class Clock;

namespace web {

// The spectators' web view: a few fixed, read-only routes over the last published snapshot.
//   /            the page (with /kvalvy.css and /kvalvy.js beside it, all from the program)
//   /list.json   the list on screen, with an ETag so that an unchanged poll costs a 304
// GET and HEAD only; any other path is 404 and nothing is ever read from a request's path.
// The fixed routes are prepared at the start; the list's JSON is made at the first request after
// a change and then kept, so that a list nobody asks for costs nothing. Its ETag counts the
// changes since the program started.
// Browsers follow the list by polling /list.json: Qt 6.4's HTTP server offers no documented way
// to keep an answer open and stream to it (chunked answers came with Qt 6.8), so there is no
// event stream.
class WebServer final : public QAbstractHttpServer {
    Q_OBJECT

public:
    struct Counts {
        quint64 answered = 0;    // every answer, 304s and errors too
        quint64 notModified = 0; // 304s
    };

    explicit WebServer(Clock& clock, const ConnectionLimits& limits = {}, QObject* parent = nullptr);

    // Listens; false when the address or port cannot be had (it is logged). Listening already,
    // it stops first.
    bool start(const QHostAddress& address, quint16 port);
    // Stops listening and ends every connection.
    void stop();
    [[nodiscard]] bool listening() const;
    [[nodiscard]] quint16 port() const;

    // A snapshot alike the one published already changes nothing, not even the tag.
    void publish(const ListSnapshot& snapshot);
    // The body that /list.json answers with now, and its tag.
    [[nodiscard]] QByteArray published() const;
    [[nodiscard]] QByteArray publishedTag() const;

    [[nodiscard]] Counts counts() const { return m_counts; }
    [[nodiscard]] ConnectionGate::Counts connectionCounts() const { return m_gate->counts(); }
    [[nodiscard]] int openConnections() const { return m_gate->openConnections(); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Resource {
        QByteArray body;
        QByteArray contentType;
        QByteArray tag;
    };
    void addPageResource(const QString& path, const QString& file, const QByteArray& contentType);
    void setResource(const QString& path, const QByteArray& body, const QByteArray& contentType);
    void answerError(const QHttpServerRequest& request, QTcpSocket* socket, int status);
    // Counts the answer, starts the connection's idle time anew, and closes it if asked to.
    void answered(const QHttpServerRequest& request, QTcpSocket* socket);

    ConnectionGate* m_gate;
    bool m_bound = false;
    QHash<QString, Resource> m_resources;
    std::shared_ptr<const PublishedList> m_list;
    // The tags of the list: this run's start, then the count of publications.
    QByteArray m_runTag;
    quint64 m_publications = 0;
    Counts m_counts;
};

} // namespace web
