// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/http_request.h"

#include <array>
#include <optional>

namespace web {

namespace {

constexpr int BadRequest = 400;
constexpr int TooLarge = 413;
constexpr int ExpectationFailed = 417;
constexpr int HeadTooLarge = 431;
constexpr int NotImplemented = 501;
constexpr int VersionNotSupported = 505;
constexpr int MaxLengthDigits = 15;

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (const char c : text) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

// Visible characters, spaces and tabs: what a header's value may hold (bytes above 127 too).
bool isFieldValue(QByteArrayView text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool isTarget(QByteArrayView text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return !text.isEmpty();
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) {
        text.chop(1);
    }
    return text;
}

// The path of an origin-form ("/a?b") or absolute-form ("http://host/a?b") target; empty when
// the target is neither.
QByteArray pathOf(const QByteArray& target) {
    QByteArray rest = target;
    if (!rest.startsWith('/')) {
        const QByteArray lower = rest.toLower();
        const qsizetype scheme =
            lower.startsWith("http://") ? 7 : (lower.startsWith("https://") ? 8 : qsizetype(-1));
        if (scheme < 0) {
            return {};
        }
        const qsizetype slash = rest.indexOf('/', scheme);
        if (slash == scheme) {
            return {};
        }
        rest = slash < 0 ? QByteArray("/") : rest.mid(slash);
    }
    const qsizetype end = rest.indexOf('?');
    return end < 0 ? rest : rest.left(end);
}

// One Content-Length, from all of its fields and their comma-separated values, which must agree.
std::optional<qint64> contentLength(const QList<QByteArray>& fields, bool& bad) {
    std::optional<qint64> length;
    for (const QByteArray& field : fields) {
        for (const QByteArray& part : field.split(',')) {
            const QByteArrayView digits = trimmed(part);
            bool number = !digits.isEmpty() && digits.size() <= MaxLengthDigits;
            for (const char c : digits) {
                number = number && c >= '0' && c <= '9';
            }
            if (!number) {
                bad = true;
                return std::nullopt;
            }
            const qint64 value = digits.toLongLong();
            if (length && *length != value) {
                bad = true;
                return std::nullopt;
            }
            length = value;
        }
    }
    return length;
}

// The methods and header names that browsers send: shared, not made anew for each request.
const std::array<QByteArray, 2> KnownMethods{QByteArrayLiteral("GET"), QByteArrayLiteral("HEAD")};
const std::array<QByteArray, 16> KnownNames{QByteArrayLiteral("host"),
                                            QByteArrayLiteral("user-agent"),
                                            QByteArrayLiteral("accept"),
                                            QByteArrayLiteral("accept-encoding"),
                                            QByteArrayLiteral("accept-language"),
                                            QByteArrayLiteral("connection"),
                                            QByteArrayLiteral("if-none-match"),
                                            QByteArrayLiteral("referer"),
                                            QByteArrayLiteral("cache-control"),
                                            QByteArrayLiteral("pragma"),
                                            QByteArrayLiteral("cookie"),
                                            QByteArrayLiteral("upgrade"),
                                            QByteArrayLiteral("content-length"),
                                            QByteArrayLiteral("sec-fetch-mode"),
                                            QByteArrayLiteral("sec-fetch-site"),
                                            QByteArrayLiteral("sec-fetch-dest")};
constexpr qsizetype HeadersReserved = 12;

template <size_t N> QByteArray known(QByteArrayView text, const std::array<QByteArray, N>& names) {
    for (const QByteArray& name : names) {
        if (name == text) {
            return name;
        }
    }
    return text.toByteArray();
}

// A header's name in lower case.
QByteArray lowerName(QByteArrayView name) {
    std::array<char, 32> lower{};
    if (name.size() > qsizetype(lower.size())) {
        return name.toByteArray().toLower();
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        lower[size_t(i)] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return known(QByteArrayView(lower.data(), name.size()), KnownNames);
}

ParsedRequest bad(int status) {
    ParsedRequest result;
    result.state = Parse::Bad;
    result.status = status;
    return result;
}

} // namespace

QByteArray HttpRequest::value(QByteArrayView name) const {
    for (const auto& [header, value] : headers) {
        if (header == name) {
            return value;
        }
    }
    return {};
}

bool HttpRequest::lists(QByteArrayView name, QByteArrayView token) const {
    for (const auto& [header, value] : headers) {
        if (header != name) {
            continue;
        }
        for (const QByteArray& part : value.split(',')) {
            QByteArrayView item = trimmed(part);
            const qsizetype parameters = item.indexOf(';');
            if (parameters >= 0) {
                item = trimmed(item.first(parameters));
            }
            if (item.compare(token, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool HttpRequest::keepsAlive() const {
    if (lists("connection", "close")) {
        return false;
    }
    return minorVersion >= 1 || lists("connection", "keep-alive");
}

bool HttpRequest::acceptsGzip() const {
    for (const auto& [header, value] : headers) {
        if (header != "accept-encoding") {
            continue;
        }
        for (const QByteArray& part : value.split(',')) {
            const QList<QByteArray> pieces = part.split(';');
            const QByteArrayView coding = trimmed(pieces.first());
            if (coding.compare("gzip", Qt::CaseInsensitive) != 0 &&
                coding.compare("x-gzip", Qt::CaseInsensitive) != 0) {
                continue;
            }
            bool refused = false;
            for (qsizetype i = 1; i < pieces.size(); ++i) {
                const QByteArrayView parameter = trimmed(pieces[i]);
                if (parameter.startsWith("q=") || parameter.startsWith("Q=")) {
                    refused = parameter.sliced(2).toDouble() <= 0.0;
                }
            }
            return !refused;
        }
    }
    return false;
}

ParsedRequest parseRequest(QByteArrayView received, qsizetype maxHeadBytes, qsizetype maxRequestBytes) {
    // Empty lines before a request are allowed and skipped.
    qsizetype start = 0;
    while (start < received.size() && (received[start] == '\r' || received[start] == '\n')) {
        ++start;
    }
    ParsedRequest result;
    HttpRequest& request = result.request;
    QList<QByteArray> lengths;
    int hosts = 0;
    bool transferCoding = false;
    bool requestLine = true;
    qsizetype at = start;
    while (true) {
        const qsizetype newline = received.indexOf('\n', at);
        if (newline < 0) {
            return received.size() - start > maxHeadBytes ? bad(HeadTooLarge) : result;
        }
        if (newline + 1 - start > maxHeadBytes) {
            return bad(HeadTooLarge);
        }
        QByteArrayView line = received.sliced(at, newline - at);
        at = newline + 1;
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (line.contains('\r') || line.contains('\0')) {
            return bad(BadRequest);
        }
        if (requestLine) {
            requestLine = false;
            // Exactly three parts, one space between each.
            const qsizetype first = line.indexOf(' ');
            const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
            if (second < 0 || line.indexOf(' ', second + 1) >= 0) {
                return bad(BadRequest);
            }
            const QByteArrayView method = line.first(first);
            const QByteArrayView target = line.sliced(first + 1, second - first - 1);
            const QByteArrayView version = line.sliced(second + 1);
            if (!isToken(method) || !isTarget(target)) {
                return bad(BadRequest);
            }
            // HTTP/1.x of a later minor version is answered as 1.1; another major is not served.
            if (version.size() != 8 || !version.startsWith("HTTP/") || version[6] != '.' ||
                version[5] < '0' || version[5] > '9' || version[7] < '0' || version[7] > '9') {
                return bad(BadRequest);
            }
            if (version[5] != '1') {
                return bad(VersionNotSupported);
            }
            request.minorVersion = version[7] == '0' ? 0 : 1;
            request.method = known(method, KnownMethods);
            request.target = target.toByteArray();
            request.path = target == "*" ? QByteArray("*") : pathOf(request.target);
            if (request.path.isEmpty() || (request.path == "*" && request.method != "OPTIONS")) {
                return bad(BadRequest);
            }
            request.headers.reserve(HeadersReserved);
            continue;
        }
        if (line.isEmpty()) {
            break;
        }
        // A folded line, a space before the colon, a name that is no token: all refused.
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.first(colon))) {
            return bad(BadRequest);
        }
        const QByteArrayView value = trimmed(line.sliced(colon + 1));
        if (!isFieldValue(value)) {
            return bad(BadRequest);
        }
        const QByteArray name = lowerName(line.first(colon));
        if (name == "host") {
            ++hosts;
        } else if (name == "content-length") {
            lengths.append(value.toByteArray());
        } else if (name == "transfer-encoding") {
            transferCoding = true;
        }
        request.headers.append({name, value.toByteArray()});
    }
    if (hosts > 1 || (hosts == 0 && request.minorVersion >= 1)) {
        return bad(BadRequest);
    }
    if (transferCoding) {
        return bad(NotImplemented);
    }
    bool badLength = false;
    const qint64 length = contentLength(lengths, badLength).value_or(0);
    if (badLength) {
        return bad(BadRequest);
    }
    if (length > maxRequestBytes - (at - start)) {
        return bad(TooLarge);
    }
    const QByteArray expect = request.value("expect");
    if (!expect.isEmpty()) {
        if (expect.compare("100-continue", Qt::CaseInsensitive) != 0) {
            return bad(ExpectationFailed);
        }
        if (length > 0) {
            result.state = Parse::Complete;
            result.consumed = at;
            result.bodyWithheld = true;
            return result;
        }
    }
    if (received.size() - at < length) {
        return result;
    }
    result.state = Parse::Complete;
    result.consumed = at + length;
    return result;
}

} // namespace web
