// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/connection_gate.h"

#include "platform/clock.h"
#include "platform/timer.h"
#include "web/web_log.h"

#include <QHash>
#include <QTcpSocket>

#include <malloc.h>
#include <sys/socket.h>

namespace web {

namespace {

// How long a refused browser may take to read its answer and leave before it is cut off.
constexpr int RefusalFlushMs = 5000;
// What Qt reads from the system ahead of the connection's own reading.
constexpr qint64 ReadAheadBytes = 4096;
// Bodies up to this size are copied behind their head rather than written on their own.
constexpr qsizetype SmallBodyBytes = 8192;

QByteArray fullHouseAnswer(int retryAfterSeconds) {
    const QByteArray body = QStringLiteral("För många besökare just nu. Försök igen om en stund.\n").toUtf8();
    return QByteArrayLiteral("HTTP/1.1 503 Service Unavailable\r\n"
                             "Content-Type: text/plain; charset=utf-8\r\n"
                             "Content-Security-Policy: default-src 'self'\r\n"
                             "X-Content-Type-Options: nosniff\r\n"
                             "Cache-Control: no-store\r\n"
                             "Retry-After: ") +
           QByteArray::number(retryAfterSeconds) +
           "\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

struct AtomicCounts {
    std::atomic<quint64> accepted{0};
    std::atomic<quint64> refused{0};
    std::atomic<quint64> crowded{0};
    std::atomic<quint64> oversize{0};
    std::atomic<quint64> idle{0};
    std::atomic<quint64> stuck{0};
    std::atomic<quint64> turnedOver{0};
};

} // namespace

struct ConnectionGate::State {
    ConnectionLimits limits;
    Answerer answerer;
    std::atomic<int> open{0};
    std::atomic<qint64> queued{0};
    AtomicCounts counts;
    // What follows belongs to the gate's thread.
    QHash<QHostAddress, int> perAddress;
    int refusing = 0;
    bool fullHouseLogged = false;

    [[nodiscard]] bool busy() const {
        return qint64(open.load()) * 100 > qint64(limits.maxOpen) * limits.busyPercent;
    }
};

namespace {

// Keeps the gate's total of waiting answer bytes up to date with one socket's.
class QueueShare {
public:
    QueueShare(QTcpSocket& socket, ConnectionGate::State& state)
        : m_socket(socket)
        , m_state(state) {}
    ~QueueShare() { m_state.queued -= m_reported; }
    QueueShare(const QueueShare&) = delete;
    QueueShare& operator=(const QueueShare&) = delete;
    void update() {
        const qint64 now = m_socket.bytesToWrite();
        m_state.queued += now - m_reported;
        m_reported = now;
    }

private:
    QTcpSocket& m_socket;
    ConnectionGate::State& m_state;
    qint64 m_reported = 0;
};

// One browser's connection: reads its requests one at a time, answers each in order, and keeps
// it within the limits. A child of its socket, so it goes with it; the state is shared so that
// sockets that outlive the gate still find it.
class Visitor final : public QObject {
public:
    Visitor(QTcpSocket& socket, Clock& clock, std::shared_ptr<ConnectionGate::State> state,
            const QHostAddress& countedAddress)
        : QObject(&socket)
        , m_socket(socket)
        , m_clock(clock)
        , m_state(std::move(state))
        , m_address(countedAddress)
        , m_queue(socket, *m_state)
        , m_idle(clock, m_state->limits.idleMs, true)
        , m_stuck(clock, m_state->limits.stuckMs) {
        ++m_state->open;
        if (!m_address.isNull()) {
            ++m_state->perAddress[m_address];
        }
        m_idle.onTick = [this] {
            quiet();
        };
        m_stuck.onTick = [this] {
            ++m_state->counts.stuck;
            m_socket.abort();
        };
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { serve(); });
        connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] { progressed(); });
    }

    ~Visitor() override {
        // The last connection gone: what the crowd's buffers took of this thread's heap goes back
        // to the system (glibc keeps freed memory of a thread's arena otherwise).
        if (--m_state->open == 0) {
            ::malloc_trim(0);
        }
        if (!m_address.isNull()) {
            const auto found = m_state->perAddress.find(m_address);
            if (found != m_state->perAddress.end() && --found.value() <= 0) {
                m_state->perAddress.erase(found);
            }
        }
    }

private:
    [[nodiscard]] const ConnectionLimits& limits() const { return m_state->limits; }

    [[nodiscard]] bool open() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

    // Reads and answers what has come, as long as the answers already waiting stay within the
    // bound: a browser that does not read makes the program stop reading its requests too.
    void serve() {
        const qint64 inputCap = limits().maxRequestBytes;
        while (!m_ending && open() && m_socket.bytesToWrite() <= limits().maxQueuedBytes) {
            if (m_input.size() < inputCap && m_socket.bytesAvailable() > 0) {
                m_input += m_socket.read(inputCap - m_input.size());
            }
            if (m_input.isEmpty()) {
                return;
            }
            const ParsedRequest parsed =
                parseRequest(m_input, limits().maxRequestBytes, limits().maxRequestBytes);
            if (parsed.state == Parse::Incomplete) {
                if (m_input.size() >= inputCap) {
                    oversize();
                }
                if (m_input.size() >= inputCap || m_socket.bytesAvailable() == 0) {
                    return;
                }
                continue;
            }
            if (parsed.state == Parse::Bad && parsed.status == 431) {
                oversize();
                return;
            }
            m_input.remove(0, parsed.state == Parse::Complete ? parsed.consumed : m_input.size());
            HttpAnswer answer = m_state->answerer(parsed);
            answer.close = answer.close || parsed.state == Parse::Bad || parsed.bodyWithheld ||
                           !parsed.request.keepsAlive();
            send(answer, parsed.request);
        }
    }

    void send(const HttpAnswer& answer, const HttpRequest& request) {
        bool close = answer.close;
        if (!close && m_state->busy() && m_firstAnswerAt >= 0 &&
            m_clock.now() - m_firstAnswerAt >= limits().busyKeepAliveMs) {
            close = true;
            ++m_state->counts.turnedOver;
        }
        if (m_firstAnswerAt < 0) {
            m_firstAnswerAt = m_clock.now();
        }
        QByteArray head = answer.head;
        if (close) {
            head += "Connection: close\r\n";
        } else if (request.minorVersion == 0) {
            head += "Connection: keep-alive\r\n";
        }
        head += "\r\n";
        // A small body goes out with its head in one write; a large one stays shared with every
        // other answer of it.
        if (answer.withBody && !answer.body.isEmpty() && answer.body.size() <= SmallBodyBytes) {
            head += answer.body;
            m_socket.write(head);
        } else {
            m_socket.write(head);
            if (answer.withBody && !answer.body.isEmpty()) {
                m_socket.write(answer.body);
            }
        }
        m_queue.update();
        if (m_socket.bytesToWrite() > 0 && !m_stuck.Enabled()) {
            m_stuck.setEnabled(true);
        }
        // A busy house keeps a quiet connection only a short while.
        m_idle.setEnabled(false);
        m_idle.setInterval(m_state->busy() ? limits().busyKeepAliveMs : limits().idleMs);
        m_idle.setEnabled(true);
        if (close) {
            m_ending = true;
            m_socket.disconnectFromHost();
        }
    }

    // Bytes went out: the browser reads. Requests held back for the bound are taken up again.
    void progressed() {
        m_queue.update();
        m_stuck.setEnabled(false);
        if (m_socket.bytesToWrite() > 0) {
            m_stuck.setEnabled(true);
        } else if (m_ending) {
            return;
        }
        if (m_socket.bytesToWrite() <= limits().maxQueuedBytes) {
            serve();
        }
    }

    void quiet() {
        // Still sending: whether the browser reads is the stuck rule's to judge.
        if (m_socket.bytesToWrite() > 0) {
            return;
        }
        ++m_state->counts.idle;
        m_idle.setEnabled(false);
        m_ending = true;
        m_socket.disconnectFromHost();
    }

    void oversize() {
        ++m_state->counts.oversize;
        m_ending = true;
        m_socket.abort();
    }

    QTcpSocket& m_socket;
    Clock& m_clock;
    std::shared_ptr<ConnectionGate::State> m_state;
    QHostAddress m_address; // null when the address has no cap
    QueueShare m_queue;
    Timer m_idle;
    Timer m_stuck;
    QByteArray m_input;
    qint64 m_firstAnswerAt = -1;
    bool m_ending = false;
};

// A browser that came when there was no place for it: told at once to come back later. Its side
// of the connection is shut once the answer is out, and what it sends is read and thrown away
// until it closes, so that no unread request resets the connection and loses the 503.
class Refusal final : public QObject {
public:
    Refusal(QTcpSocket& socket, Clock& clock, std::shared_ptr<ConnectionGate::State> state)
        : QObject(&socket)
        , m_socket(socket)
        , m_state(std::move(state))
        , m_timer(clock, RefusalFlushMs, true) {
        ++m_state->refusing;
        m_timer.onTick = [this] {
            m_socket.abort();
        };
        connect(&m_socket, &QTcpSocket::readyRead, this, [this] { (void)m_socket.readAll(); });
        connect(&m_socket, &QTcpSocket::bytesWritten, this, [this] { shutWhenSent(); });
        m_socket.write(fullHouseAnswer(m_state->limits.retryAfterSeconds));
    }
    ~Refusal() override { --m_state->refusing; }

private:
    void shutWhenSent() {
        if (m_socket.bytesToWrite() == 0 && m_socket.state() == QAbstractSocket::ConnectedState) {
            ::shutdown(int(m_socket.socketDescriptor()), SHUT_WR);
        }
    }

    QTcpSocket& m_socket;
    std::shared_ptr<ConnectionGate::State> m_state;
    Timer m_timer;
};

} // namespace

ConnectionGate::ConnectionGate(Clock& clock, const ConnectionLimits& limits, Answerer answerer,
                               QObject* parent)
    : QTcpServer(parent)
    , m_clock(clock)
    , m_state(std::make_shared<State>()) {
    m_state->limits = limits;
    m_state->answerer = std::move(answerer);
}

ConnectionGate::~ConnectionGate() = default;

int ConnectionGate::openConnections() const {
    return m_state->open.load();
}

ConnectionCounts ConnectionGate::counts() const {
    const AtomicCounts& c = m_state->counts;
    return {c.accepted.load(), c.refused.load(), c.crowded.load(),   c.oversize.load(),
            c.idle.load(),     c.stuck.load(),   c.turnedOver.load()};
}

qint64 ConnectionGate::queuedBytes() const {
    return m_state->queued.load();
}

void ConnectionGate::closeAll() {
    // Aborting deletes nothing at once (the sockets go later), but takes them out of the count.
    const QList<QTcpSocket*> sockets = findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket* socket : sockets) {
        socket->abort();
    }
}

void ConnectionGate::setTrustedProxy(const QHostAddress& proxy) {
    m_state->limits.trustedProxy = proxy;
}

void ConnectionGate::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const ConnectionLimits& limits = m_state->limits;
    socket->setReadBufferSize(ReadAheadBytes);
    const QHostAddress peer = socket->peerAddress();
    const bool exempt = (limits.loopbackExempt && peer.isLoopback()) ||
                        (!limits.trustedProxy.isNull() &&
                         peer.isEqual(limits.trustedProxy, QHostAddress::ConvertV4MappedToIPv4));
    const bool full = m_state->open.load() >= limits.maxOpen;
    const bool crowded = !full && !exempt && m_state->perAddress.value(peer) >= limits.maxPerAddress;
    if (full || crowded) {
        ++(full ? m_state->counts.refused : m_state->counts.crowded);
        if (full && !m_state->fullHouseLogged) {
            qCWarning(lcWeb) << "Web view: all" << limits.maxOpen << "connections taken, refusing more";
            m_state->fullHouseLogged = true;
        }
        // Refusals are bounded too: beyond that many at once, a connection is cut at once.
        if (m_state->refusing >= qMax(1, limits.maxOpen / 2)) {
            socket->abort();
            return;
        }
        new Refusal(*socket, m_clock, m_state);
        return;
    }
    m_state->fullHouseLogged = false;
    ++m_state->counts.accepted;
    new Visitor(*socket, m_clock, m_state, exempt ? QHostAddress() : peer);
}

} // namespace web
