// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

namespace web {

// One request as the web view reads it: the request line and the headers, names in lower case.
struct HttpRequest {
    QByteArray method;
    QByteArray target; // as sent: a path with its query, or an absolute address
    QByteArray path;   // the target's path, without the query
    int minorVersion = 1;
    QList<std::pair<QByteArray, QByteArray>> headers;

    // The first value of a header, or empty.
    [[nodiscard]] QByteArray value(QByteArrayView name) const;
    // Whether a comma-separated header (Connection, Accept-Encoding...) names the token.
    [[nodiscard]] bool lists(QByteArrayView name, QByteArrayView token) const;
    // The connection stays open after the answer: HTTP/1.1 unless "close", HTTP/1.0 only with
    // "keep-alive".
    [[nodiscard]] bool keepsAlive() const;
    // The browser takes a gzip body (a zero quality refuses it).
    [[nodiscard]] bool acceptsGzip() const;
};

enum class Parse {
    Incomplete, // more bytes are needed
    Complete,   // a whole request; `consumed` bytes of the input were it
    Bad,        // no request can be read from these bytes; answer `status` and close
};

struct ParsedRequest {
    Parse state = Parse::Incomplete;
    HttpRequest request;
    qsizetype consumed = 0;
    int status = 0; // for Bad: 400, 413, 417, 431, 501 or 505
    // A request that announced a body it has not sent (Expect: 100-continue): it is answered at
    // once and the connection ends after the answer, since its body may or may not follow.
    bool bodyWithheld = false;
};

// Reads the request at the start of the bytes received, strictly: one request line with
// HTTP/1.0 or HTTP/1.1, headers as tokens with a colon and no folding, Host exactly once under
// HTTP/1.1, one Content-Length (repeats must agree) that keeps the whole request within
// maxRequestBytes, no transfer coding, and at most maxHeadBytes up to the empty line. A body is
// skipped.
[[nodiscard]] ParsedRequest parseRequest(QByteArrayView received, qsizetype maxHeadBytes,
                                         qsizetype maxRequestBytes);

} // namespace web
