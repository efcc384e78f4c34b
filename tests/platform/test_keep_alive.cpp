// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// TCP keep-alive on the connection to the server: every connection has it with the hall's times,
// and a server that vanishes without a word (its packets dropped in the network, no FIN, no
// reset) ends the connection with an event of the socket, which the link takes as a loss.
// The vanishing runs in a network namespace of its own, with nftables dropping the server's
// packets; it needs root and is skipped where it cannot be had.

#include "platform/keep_alive.h"
#include "platform/qt_tcp_peer.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace {

// Runs a command to its end; true when it ended with status 0.
bool run(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A network namespace with a veth pair: 10.213.A.B+1 on this side, +2 inside.
struct Namespace {
    const int id = int(::getpid());
    const QString name = QStringLiteral("kvalvy-ka-%1").arg(id);
    const QString outer = QStringLiteral("kvka%1a").arg(id);
    const QString inner = QStringLiteral("kvka%1b").arg(id);
    const QString prefix = QStringLiteral("10.213.%1.").arg((id >> 6) & 0xff);
    const int base = (id & 0x3f) * 4;
    [[nodiscard]] QString outerAddress() const { return prefix + QString::number(base + 1); }
    [[nodiscard]] QString innerAddress() const { return prefix + QString::number(base + 2); }
    bool made = false;

    bool make() {
        made = run(QStringLiteral("ip"), {"netns", "add", name});
        return made && run("ip", {"link", "add", outer, "type", "veth", "peer", "name", inner}) &&
               run("ip", {"link", "set", inner, "netns", name}) &&
               run("ip", {"addr", "add", outerAddress() + "/30", "dev", outer}) &&
               run("ip", {"link", "set", outer, "up"}) &&
               inside({"ip", "addr", "add", innerAddress() + "/30", "dev", inner}) &&
               inside({"ip", "link", "set", inner, "up"}) && inside({"ip", "link", "set", "lo", "up"});
    }
    bool inside(const QStringList& command, const QByteArray& input = {}) const {
        return run(QStringLiteral("ip"), QStringList{"netns", "exec", name} + command, input);
    }
    ~Namespace() {
        if (made) {
            run(QStringLiteral("ip"), {"link", "del", outer});
            run(QStringLiteral("ip"), {"netns", "del", name});
        }
    }
};

// A server that sends one block and then only holds the connection.
const char* const HoldingServer = R"(
import socket, sys, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind((sys.argv[1], 0))
s.listen(1)
print("listening", s.getsockname()[1], flush=True)
c, _ = s.accept()
c.sendall(b"Kval|Sport|Dag 1|3|1|0|52\r\n")
time.sleep(120)
)";

} // namespace

class KeepAliveTest : public QObject {
    Q_OBJECT

private slots:
    void everyConnectionHasTheHallsKeepAlive();
    void aVanishedServerEndsTheConnection();
};

void KeepAliveTest::everyConnectionHasTheHallsKeepAlive() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QtTcpPeer peer;
    peer.setRemoteHost(QStringLiteral("127.0.0.1"));
    peer.setRemotePort(server.serverPort());
    for (int connection = 1; connection <= 2; ++connection) {
        peer.Connect();
        QTRY_COMPARE(peer.State(), TcpPeer::StateConnected);
        const std::optional<KeepAlive> set = keepAliveOf(peer.socketDescriptor());
        QVERIFY(set.has_value());
        QCOMPARE(*set, (KeepAlive{10, 5, 3}));
        // Noticed well inside the half minute that the hall may look at an old list.
        QVERIFY(set->noticedWithinSeconds() <= 30);
        peer.Close();
    }
    // A socket without it reads as none.
    QTcpSocket plain;
    plain.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(plain.waitForConnected(5000));
    QVERIFY(!keepAliveOf(plain.socketDescriptor()).has_value());
}

void KeepAliveTest::aVanishedServerEndsTheConnection() {
    if (::geteuid() != 0) {
        QSKIP("needs root for a network namespace");
    }
    Namespace net;
    if (!net.make()) {
        QSKIP("no network namespace with veth here");
    }
    QProcess server;
    server.start(QStringLiteral("ip"),
                 {QStringLiteral("netns"), QStringLiteral("exec"), net.name, QStringLiteral("python3"),
                  QStringLiteral("-c"), QString::fromLatin1(HoldingServer), net.innerAddress()});
    // The line may come in more than one piece: read until it ends.
    QByteArray said;
    QVERIFY(QTest::qWaitFor(
        [&] {
            said += server.readAllStandardOutput();
            return said.contains('\n') || server.state() == QProcess::NotRunning;
        },
        10000));
    const QByteArray listening = said.trimmed();
    QVERIFY2(listening.startsWith("listening "), listening.constData());
    const quint16 port = listening.mid(int(qstrlen("listening "))).toUShort();
    QVERIFY(port != 0);

    QtTcpPeer peer;
    // The hall's keep-alive in the small, so that the test ends in seconds: the mechanism is the
    // same, the times are the system's (see everyConnectionHasTheHallsKeepAlive for the hall's).
    peer.setKeepAlive({1, 1, 2});
    int errors = 0;
    int closes = 0;
    QByteArray received;
    peer.events.DataArrival = [&](qint64) {
        QByteArray data;
        peer.GetData(data);
        received += data;
    };
    peer.events.Error = [&](int, const QString&) {
        ++errors;
    };
    peer.events.Close = [&] {
        ++closes;
    };
    peer.setRemoteHost(net.innerAddress());
    peer.setRemotePort(port);
    peer.Connect();
    QTRY_COMPARE_WITH_TIMEOUT(peer.State(), TcpPeer::StateConnected, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(received.startsWith("Kval|Sport"), 5000);

    // The server's computer vanishes: nothing it sends reaches the hall any more.
    QVERIFY(net.inside({QStringLiteral("nft"), QStringLiteral("-f"), QStringLiteral("-")},
                       "table inet vanish {\n"
                       "  chain out {\n"
                       "    type filter hook output priority 0; policy drop;\n"
                       "  }\n"
                       "}\n"));
    // 1 s idle and two unanswered probes 1 s apart: gone within a few seconds.
    QTRY_VERIFY_WITH_TIMEOUT(errors + closes > 0, 15000);
    // A connection that broke (it timed out): the Error event, the link's loss path.
    QCOMPARE(errors, 1);
    QCOMPARE(closes, 0);
    QCOMPARE(peer.State(), TcpPeer::StateClosed);
    server.kill();
    server.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(KeepAliveTest)
#include "test_keep_alive.moc"
