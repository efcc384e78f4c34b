// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/connection_gate.h"

#include "platform/clock.h"
#include "platform/timer.h"
#include "web/epoll_dispatcher.h"
#include "web/web_log.h"

#include <QAbstractEventDispatcher>
#include <QHash>
#include <QList>
#include <QSocketNotifier>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include <arpa/inet.h>
#include <fcntl.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace web {

namespace {

// How long a refused browser may take to read its answer and leave before it is cut off.
constexpr int RefusalFlushMs = 5000;
// Connections taken from the system at one wake-up of the listening socket, so that a crowd
// arriving at once does not hold up those already in.
constexpr int AcceptsPerWake = 64;
// Pieces of waiting answers handed to the system in one write.
constexpr int PiecesPerWrite = 16;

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

// What the system said, as a sentence for the log.
QString systemError(int error) {
    switch (error) {
    case EADDRINUSE:
        return QStringLiteral("The bound address is already in use");
    case EACCES:
        return QStringLiteral("The address is protected");
    case EADDRNOTAVAIL:
        return QStringLiteral("The address is not available");
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(error));
}

// A deadline that moves often and comes rarely: moving it later costs nothing, the timer finds
// out when it ticks and waits for the rest. So an answer does not re-arm a timer.
class Deadline {
public:
    Deadline(Clock& clock, std::function<void()> expired)
        : m_clock(clock)
        , m_timer(clock, 1)
        , m_expired(std::move(expired)) {
        m_timer.onTick = [this] {
            tick();
        };
    }

    [[nodiscard]] bool set() const { return m_due >= 0; }
    // Due ms from now.
    void setIn(int ms) { setIn(ms, m_clock.now()); }
    void setIn(int ms, qint64 now) {
        m_due = now + ms;
        if (!m_timer.Enabled() || m_due < m_armedFor) {
            arm(now, ms);
        }
    }
    void clear() { m_due = -1; }

private:
    void arm(qint64 now, qint64 ms) {
        m_timer.setEnabled(false);
        m_timer.setInterval(int(qMax<qint64>(1, ms)));
        m_timer.setEnabled(true);
        m_armedFor = now + ms;
    }

    void tick() {
        const qint64 now = m_clock.now();
        if (m_due < 0) {
            m_timer.setEnabled(false);
        } else if (now >= m_due) {
            m_timer.setEnabled(false);
            m_due = -1;
            m_expired();
        } else {
            arm(now, m_due - now);
        }
    }

    Clock& m_clock;
    Timer m_timer;
    std::function<void()> m_expired;
    qint64 m_due = -1;
    qint64 m_armedFor = 0;
};

class Socket;
class Connection;

} // namespace

struct ConnectionGate::State {
    State(Clock& withClock, const ConnectionLimits& withLimits, Answerer withAnswerer)
        : clock(withClock)
        , limits(withLimits)
        , answerer(std::move(withAnswerer))
        , epoll(dynamic_cast<EpollDispatcher*>(QThread::currentThread()->eventDispatcher()))
        , scratch(qsizetype(withLimits.maxRequestBytes), Qt::Uninitialized) {}
    ~State();

    [[nodiscard]] bool busy() const {
        return qint64(open.load()) * 100 > qint64(limits.maxOpen) * limits.busyPercent;
    }

    void admit(int fd, const QHostAddress& peer);
    // A connection that has ended; deleted once the event that ended it is handled.
    void retire(Connection* connection);
    void bury();

    Clock& clock;
    ConnectionLimits limits;
    Answerer answerer;
    EpollDispatcher* epoll; // the loop's own watching, or null for QSocketNotifiers
    std::atomic<int> open{0};
    std::atomic<qint64> queued{0};
    AtomicCounts counts;
    // What follows belongs to the gate's thread.
    QHash<QHostAddress, int> perAddress;
    int refusing = 0;
    bool fullHouseLogged = false;
    std::unordered_set<Connection*> connections;
    QList<Connection*> retired;
    QObject context; // for the deletion of the retired, later in this thread
    // Where requests are read to; what is left unparsed of them goes to the connection.
    QByteArray scratch;
    std::unique_ptr<Socket> listener;
    quint16 port = 0;
    QString error;
};

namespace {

// A non-blocking socket and how its readiness comes: from the epoll loop itself, edge-triggered
// (reading and writing go on until the system has no more), or from a notifier each way.
class Socket : public EpollHandler {
public:
    Socket(ConnectionGate::State& gate, int fd)
        : m_gate(gate)
        , m_fd(fd) {}
    ~Socket() override { shut(); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool attach() {
        if (m_gate.epoll != nullptr) {
            m_watched = m_gate.epoll->watch(m_fd, this);
            return m_watched;
        }
        m_read = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        QObject::connect(m_read.get(), &QSocketNotifier::activated, m_read.get(), [this] { readable(); });
        m_write = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
        m_write->setEnabled(false);
        QObject::connect(m_write.get(), &QSocketNotifier::activated, m_write.get(), [this] { writable(); });
        return true;
    }

    // The descriptor closed; the object stays until the gate deletes it.
    void shut() {
        if (m_fd < 0) {
            return;
        }
        detach();
        ::close(m_fd);
        m_fd = -1;
    }
    [[nodiscard]] bool isOpen() const { return m_fd >= 0; }

    void ready(quint32 events) override {
        if ((events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) {
            readable();
        }
        if (m_fd >= 0 && (events & (EPOLLOUT | EPOLLHUP | EPOLLERR)) != 0) {
            writable();
        }
    }

protected:
    virtual void readable() = 0;
    virtual void writable() {}
    // With notifiers, what is wanted is told; the epoll loop tells every change anyway.
    void wantRead(bool on) {
        if (m_read && m_read->isEnabled() != on) {
            m_read->setEnabled(on);
        }
    }
    void wantWrite(bool on) {
        if (m_write && m_write->isEnabled() != on) {
            m_write->setEnabled(on);
        }
    }

    ConnectionGate::State& m_gate;
    int m_fd;

private:
    void detach() {
        if (m_watched) {
            m_gate.epoll->unwatch(m_fd, this);
            m_watched = false;
        }
        // Notifiers may be in the middle of telling: disabled now, deleted with the socket.
        if (m_read) {
            m_read->setEnabled(false);
        }
        if (m_write) {
            m_write->setEnabled(false);
        }
    }

    bool m_watched = false;
    std::unique_ptr<QSocketNotifier> m_read;
    std::unique_ptr<QSocketNotifier> m_write;
};

// One browser's connection: reads its requests, answers each in order, and keeps it within the
// limits; or, for a browser that came when there was no place for it, the 503 that tells it to
// come back later. The refused side is shut once the answer is out, and what it sends is read and
// thrown away until it closes, so that no unread request resets the connection and loses the 503.
class Connection final : public Socket {
public:
    Connection(ConnectionGate::State& gate, int fd, const QHostAddress& countedAddress, bool refused)
        : Socket(gate, fd)
        , m_address(countedAddress)
        , m_refused(refused)
        , m_idle(gate.clock, [this] { quiet(); })
        , m_stuck(gate.clock, [this] { stuck(); }) {
        if (m_refused) {
            ++m_gate.refusing;
            m_idle.setIn(RefusalFlushMs);
        } else {
            ++m_gate.open;
            if (!m_address.isNull()) {
                ++m_gate.perAddress[m_address];
            }
            m_idle.setIn(limits().idleMs);
        }
    }

    ~Connection() override { leave(); }

    void start() {
        if (m_refused) {
            queue(fullHouseAnswer(limits().retryAfterSeconds));
            flush();
        }
    }

    // Ends the connection now, whatever waits to be sent, in the program and in the system's
    // buffer: a reset, so that a browser that does not read learns of it too and the system
    // keeps nothing for it.
    void abort() {
        if (!isOpen()) {
            return;
        }
        const linger reset{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        leave();
        shut();
        m_gate.retire(this);
    }

protected:
    void readable() override {
        m_readable = true;
        if (m_refused) {
            discard();
        } else {
            serve();
        }
    }

    void writable() override {
        if (!m_out.isEmpty()) {
            flush();
        }
    }

private:
    [[nodiscard]] const ConnectionLimits& limits() const { return m_gate.limits; }
    [[nodiscard]] bool holdingBack() const { return m_outBytes > limits().maxQueuedBytes; }

    // Reads and answers what has come, as long as the answers already waiting stay within the
    // bound: a browser that does not read makes the program stop reading its requests too.
    void serve() {
        if (m_inServe) {
            return;
        }
        m_inServe = true;
        const qsizetype cap = qsizetype(limits().maxRequestBytes);
        // Bytes read into the gate's scratch buffer and not yet parsed, while m_input is empty: a
        // request that comes whole is parsed where it was read.
        QByteArrayView fresh;
        while (isOpen() && !m_ending && !holdingBack()) {
            if ((m_input.isEmpty() ? fresh.size() : m_input.size()) < cap && m_readable) {
                if (!fresh.isEmpty()) {
                    m_input = fresh.toByteArray();
                    fresh = {};
                }
                if (!receive(cap, fresh)) {
                    m_inServe = false;
                    return;
                }
            }
            const QByteArrayView input = m_input.isEmpty() ? fresh : QByteArrayView(m_input);
            if (input.isEmpty()) {
                break;
            }
            const ParsedRequest parsed =
                parseRequest(input, limits().maxRequestBytes, limits().maxRequestBytes);
            if (parsed.state == Parse::Incomplete) {
                if (input.size() >= cap) {
                    oversize();
                    break;
                }
                if (!m_readable) {
                    break;
                }
                continue;
            }
            if (parsed.state == Parse::Bad && parsed.status == 431) {
                oversize();
                break;
            }
            const qsizetype consumed = parsed.state == Parse::Complete ? parsed.consumed : input.size();
            if (!m_input.isEmpty()) {
                m_input = consumed < m_input.size() ? m_input.mid(consumed) : QByteArray();
            } else {
                fresh = fresh.sliced(consumed);
            }
            HttpAnswer answer = m_gate.answerer(parsed);
            answer.close = answer.close || parsed.state == Parse::Bad || parsed.bodyWithheld ||
                           !parsed.request.keepsAlive();
            send(answer, parsed.request);
        }
        if (isOpen() && !fresh.isEmpty()) {
            m_input = fresh.toByteArray();
        }
        m_inServe = false;
        if (isOpen() && m_peerClosed && !m_ending) {
            // The browser has said all it will: what it asked is answered, then the connection ends.
            finish();
            return;
        }
        wantRead(isOpen() && !m_ending && !holdingBack());
    }

    // Reads what the system has, up to the cap: into the scratch buffer while nothing waits
    // unparsed, else behind what does. False when the connection ended.
    bool receive(qsizetype cap, QByteArrayView& fresh) {
        const bool toScratch = m_input.isEmpty();
        const qsizetype room = cap - m_input.size();
        if (!toScratch) {
            m_input.resize(m_input.size() + room);
        }
        char* to = toScratch ? m_gate.scratch.data() : m_input.data() + m_input.size() - room;
        const ssize_t got = ::recv(m_fd, to, size_t(room), 0);
        const int error = errno;
        const qsizetype taken = got > 0 ? qsizetype(got) : 0;
        if (toScratch) {
            fresh = QByteArrayView(to, taken);
        } else {
            m_input.resize(m_input.size() - room + taken);
        }
        if (got > 0) {
            // A short read is all there was (a stream socket tells no more until more comes).
            m_readable = taken == room;
            return true;
        }
        m_readable = false;
        if (got == 0) {
            m_peerClosed = true;
            return true;
        }
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
            return true;
        }
        abort();
        return false;
    }

    void send(const HttpAnswer& answer, const HttpRequest& request) {
        bool close = answer.close;
        const qint64 now = m_gate.clock.now();
        if (!close && m_gate.busy() && m_firstAnswerAt >= 0 &&
            now - m_firstAnswerAt >= limits().busyKeepAliveMs) {
            close = true;
            ++m_gate.counts.turnedOver;
        }
        if (m_firstAnswerAt < 0) {
            m_firstAnswerAt = now;
        }
        static const QByteArray closing = QByteArrayLiteral("Connection: close\r\n\r\n");
        static const QByteArray keepingAlive = QByteArrayLiteral("Connection: keep-alive\r\n\r\n");
        static const QByteArray plainEnd = QByteArrayLiteral("\r\n");
        const QByteArray& end = close ? closing : request.minorVersion == 0 ? keepingAlive : plainEnd;
        queue(answer.head);
        queue(end);
        if (answer.withBody) {
            queue(answer.body);
        }
        flush();
        if (!isOpen()) {
            return;
        }
        // A busy house keeps a quiet connection only a short while.
        m_idle.setIn(m_gate.busy() ? limits().busyKeepAliveMs : limits().idleMs, now);
        if (close) {
            finish();
        }
    }

    void queue(const QByteArray& piece) {
        if (!piece.isEmpty()) {
            m_out.append(piece);
            m_outBytes += piece.size();
        }
    }

    // Hands the system what it takes of the waiting answers.
    void flush() {
        const qint64 before = m_outBytes;
        while (!m_out.isEmpty()) {
            std::array<iovec, PiecesPerWrite> pieces{};
            size_t count = 0;
            size_t asked = 0;
            for (qsizetype i = 0; i < m_out.size() && count < pieces.size(); ++i, ++count) {
                const qsizetype skip = i == 0 ? m_outOffset : 0;
                pieces[count].iov_base = const_cast<char*>(m_out[i].constData() + skip);
                pieces[count].iov_len = size_t(m_out[i].size() - skip);
                asked += pieces[count].iov_len;
            }
            msghdr message{};
            message.msg_iov = pieces.data();
            message.msg_iovlen = count;
            const ssize_t sent = ::sendmsg(m_fd, &message, MSG_NOSIGNAL);
            if (sent < 0) {
                if (errno == EINTR) {
                    continue;
                }
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    break;
                }
                abort();
                return;
            }
            take(qsizetype(sent));
            if (size_t(sent) < asked) {
                break;
            }
        }
        shareQueue();
        wantWrite(!m_out.isEmpty());
        if (m_out.isEmpty()) {
            m_stuck.clear();
        } else if (m_outBytes < before || !m_stuck.set()) {
            // The stuck time counts from the last byte the browser took.
            m_stuck.setIn(limits().stuckMs);
        }
        if (m_out.isEmpty()) {
            if (m_ending) {
                end();
                return;
            }
            if (m_refused) {
                ::shutdown(m_fd, SHUT_WR);
                return;
            }
        }
        // Requests held back for the bound are taken up again.
        if (m_outBytes < before && !m_ending && !m_refused && !holdingBack()) {
            serve();
        }
    }

    void take(qsizetype sent) {
        m_outBytes -= sent;
        while (sent > 0) {
            const qsizetype left = m_out.front().size() - m_outOffset;
            if (sent < left) {
                m_outOffset += sent;
                return;
            }
            sent -= left;
            m_out.removeFirst();
            m_outOffset = 0;
        }
    }

    void shareQueue() {
        if (m_outBytes != m_reported) {
            m_gate.queued += m_outBytes - m_reported;
            m_reported = m_outBytes;
        }
    }

    // The connection ends once what waits is sent.
    void finish() {
        m_ending = true;
        if (m_out.isEmpty()) {
            end();
        }
    }

    void end() {
        leave();
        shut();
        m_gate.retire(this);
    }

    void discard() {
        while (isOpen()) {
            const ssize_t got = ::recv(m_fd, m_gate.scratch.data(), size_t(m_gate.scratch.size()), 0);
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                end();
                return;
            }
            if (got < 0 || got < m_gate.scratch.size()) {
                return;
            }
        }
    }

    void quiet() {
        if (m_refused) {
            abort();
            return;
        }
        // Still sending: whether the browser reads is the stuck rule's to judge.
        if (!m_out.isEmpty()) {
            m_idle.setIn(m_gate.busy() ? limits().busyKeepAliveMs : limits().idleMs);
            return;
        }
        ++m_gate.counts.idle;
        finish();
    }

    void stuck() {
        ++m_gate.counts.stuck;
        abort();
    }

    void oversize() {
        ++m_gate.counts.oversize;
        abort();
    }

    // Gives back the connection's place, once.
    void leave() {
        if (m_left) {
            return;
        }
        m_left = true;
        m_idle.clear();
        m_stuck.clear();
        m_out.clear();
        m_outBytes = 0;
        shareQueue();
        if (m_refused) {
            --m_gate.refusing;
            return;
        }
        if (!m_address.isNull()) {
            const auto found = m_gate.perAddress.find(m_address);
            if (found != m_gate.perAddress.end() && --found.value() <= 0) {
                m_gate.perAddress.erase(found);
            }
        }
        // The last connection gone: what the crowd's buffers took of this thread's heap goes back
        // to the system (glibc keeps freed memory of a thread's arena otherwise).
        if (--m_gate.open == 0) {
            ::malloc_trim(0);
        }
    }

    QHostAddress m_address; // null when the address has no cap
    const bool m_refused;
    Deadline m_idle;
    Deadline m_stuck;
    QByteArray m_input;
    QList<QByteArray> m_out;
    qsizetype m_outOffset = 0;
    qint64 m_outBytes = 0;
    qint64 m_reported = 0;
    qint64 m_firstAnswerAt = -1;
    bool m_readable = false;
    bool m_peerClosed = false;
    bool m_ending = false;
    bool m_inServe = false;
    bool m_left = false;
};

// The listening socket: takes in what has arrived and lets each in or refuses it.
class Listener final : public Socket {
public:
    using Socket::Socket;

protected:
    void readable() override {
        for (int i = 0; i < AcceptsPerWake && isOpen(); ++i) {
            sockaddr_storage peer{};
            socklen_t length = sizeof peer;
            const int fd =
                ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                return;
            }
            m_gate.admit(fd, QHostAddress(reinterpret_cast<const sockaddr*>(&peer)));
        }
        // More may wait: the edge has been used, so the rest is taken up at the next turn.
        if (isOpen() && m_gate.epoll != nullptr) {
            QMetaObject::invokeMethod(
                &m_gate.context,
                [&gate = m_gate] {
                    if (gate.listener) {
                        gate.listener->ready(EPOLLIN);
                    }
                },
                Qt::QueuedConnection);
        }
    }
};

} // namespace

ConnectionGate::State::~State() {
    listener.reset();
    const std::unordered_set<Connection*> live = connections;
    for (Connection* connection : live) {
        connection->abort();
    }
    for (Connection* connection : std::as_const(retired)) {
        delete connection;
    }
}

void ConnectionGate::State::retire(Connection* connection) {
    connections.erase(connection);
    if (retired.isEmpty()) {
        QMetaObject::invokeMethod(
            &context, [this] { bury(); }, Qt::QueuedConnection);
    }
    retired.append(connection);
}

void ConnectionGate::State::bury() {
    const QList<Connection*> dead = std::exchange(retired, {});
    for (Connection* connection : dead) {
        delete connection;
    }
}

void ConnectionGate::State::admit(int fd, const QHostAddress& peer) {
    const bool exempt = (limits.loopbackExempt && peer.isLoopback()) ||
                        (!limits.trustedProxy.isNull() &&
                         peer.isEqual(limits.trustedProxy, QHostAddress::ConvertV4MappedToIPv4));
    const bool full = open.load() >= limits.maxOpen;
    const bool crowded = !full && !exempt && perAddress.value(peer) >= limits.maxPerAddress;
    if (full || crowded) {
        ++(full ? counts.refused : counts.crowded);
        if (full && !fullHouseLogged) {
            qCWarning(lcWeb) << "Web view: all" << limits.maxOpen << "connections taken, refusing more";
            fullHouseLogged = true;
        }
        // Refusals are bounded too: beyond that many at once, a connection is cut at once.
        if (refusing >= qMax(1, limits.maxOpen / 2)) {
            ::close(fd);
            return;
        }
    } else {
        fullHouseLogged = false;
        ++counts.accepted;
    }
    auto* connection = new Connection(*this, fd, exempt ? QHostAddress() : peer, full || crowded);
    connections.insert(connection);
    if (!connection->attach()) {
        connection->abort();
        return;
    }
    connection->start();
}

ConnectionGate::ConnectionGate(Clock& clock, const ConnectionLimits& limits, Answerer answerer)
    : m_state(std::make_unique<State>(clock, limits, std::move(answerer))) {}

ConnectionGate::~ConnectionGate() = default;

bool ConnectionGate::listen(const QHostAddress& address, quint16 port) {
    close();
    State& state = *m_state;
    state.error.clear();
    const QAbstractSocket::NetworkLayerProtocol protocol = address.protocol();
    const bool any = address == QHostAddress::Any;
    const bool v4 = protocol == QAbstractSocket::IPv4Protocol;
    if (!v4 && !any && protocol != QAbstractSocket::IPv6Protocol) {
        state.error = systemError(EADDRNOTAVAIL);
        return false;
    }
    // Any address is IPv6's with IPv4 mapped into it, or IPv4's alone where there is no IPv6.
    const QList<bool> families = any ? QList<bool>{true, false} : QList<bool>{!v4};
    for (const bool asV6 : families) {
        const int fd = ::socket(asV6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            state.error = systemError(errno);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_storage where{};
        socklen_t length = 0;
        if (asV6) {
            const int v6only = any ? 0 : 1;
            ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
            auto& in6 = reinterpret_cast<sockaddr_in6&>(where);
            in6.sin6_family = AF_INET6;
            in6.sin6_port = htons(port);
            const Q_IPV6ADDR bytes = any ? Q_IPV6ADDR{} : address.toIPv6Address();
            std::memcpy(&in6.sin6_addr, bytes.c, sizeof bytes.c);
            in6.sin6_scope_id = address.scopeId().toUInt();
            length = sizeof in6;
        } else {
            auto& in4 = reinterpret_cast<sockaddr_in&>(where);
            in4.sin_family = AF_INET;
            in4.sin_port = htons(port);
            in4.sin_addr.s_addr = htonl(any ? INADDR_ANY : address.toIPv4Address());
            length = sizeof in4;
        }
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), length) != 0 ||
            ::listen(fd, SOMAXCONN) != 0) {
            state.error = systemError(errno);
            ::close(fd);
            continue;
        }
        length = sizeof where;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &length);
        state.port = ntohs(asV6 ? reinterpret_cast<const sockaddr_in6&>(where).sin6_port
                                : reinterpret_cast<const sockaddr_in&>(where).sin_port);
        state.listener = std::make_unique<Listener>(state, fd);
        if (!state.listener->attach()) {
            state.error = systemError(errno);
            state.listener.reset();
            ::close(fd);
            return false;
        }
        return true;
    }
    return false;
}

quint16 ConnectionGate::serverPort() const {
    return m_state->listener ? m_state->port : 0;
}

QString ConnectionGate::errorString() const {
    return m_state->error;
}

void ConnectionGate::close() {
    if (m_state->listener) {
        m_state->listener->shut();
        m_state->listener.reset();
    }
    m_state->port = 0;
}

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
    const std::unordered_set<Connection*> open = m_state->connections;
    for (Connection* connection : open) {
        connection->abort();
    }
}

void ConnectionGate::setTrustedProxy(const QHostAddress& proxy) {
    m_state->limits.trustedProxy = proxy;
}

} // namespace web
