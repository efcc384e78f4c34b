// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/clock.h"
#include "web/spectator_address.h"

#include <QTest>

using namespace web;

class SpectatorAddressTest : public QObject {
    Q_OBJECT

private slots:
    void spectatorsReachTheMachineOnTheHallsNetwork_data();
    void spectatorsReachTheMachineOnTheHallsNetwork();
    void everyAddressTheHallsNetworkFirst_data();
    void everyAddressTheHallsNetworkFirst();
    void addressFollowsTheNetwork();
};

void SpectatorAddressTest::spectatorsReachTheMachineOnTheHallsNetwork_data() {
    QTest::addColumn<QString>("bound");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("machine");
    QTest::addColumn<QString>("address");
    const QStringList hall{"127.0.0.1", "::1",          "fe80::1", "169.254.3.4",
                           "fd00::20",  "192.168.1.20", "10.0.0.5"};
    QTest::newRow("all interfaces: the first IPv4 address phones can reach")
        << "0.0.0.0" << 8080 << hall << "http://192.168.1.20:8080/";
    QTest::newRow("all interfaces of both kinds") << "::" << 8080 << hall << "http://192.168.1.20:8080/";
    QTest::newRow("IPv6 only") << "::" << 8080 << QStringList{"::1", "fe80::1", "fd00::20"}
                               << "http://[fd00::20]:8080/";
    QTest::newRow("no network: this machine only")
        << "0.0.0.0" << 8080 << QStringList{"127.0.0.1", "::1"} << "http://127.0.0.1:8080/";
    QTest::newRow("one address given") << "10.0.0.5" << 8080 << hall << "http://10.0.0.5:8080/";
    QTest::newRow("loopback given, for a test") << "127.0.0.1" << 9000 << hall << "http://127.0.0.1:9000/";
    QTest::newRow("HTTP's own port is left out") << "10.0.0.5" << 80 << hall << "http://10.0.0.5/";
}

void SpectatorAddressTest::spectatorsReachTheMachineOnTheHallsNetwork() {
    QFETCH(QString, bound);
    QFETCH(int, port);
    QFETCH(QStringList, machine);
    QFETCH(QString, address);
    QList<QHostAddress> addresses;
    for (const QString& text : machine) {
        addresses.append(QHostAddress(text));
    }
    const QHostAddress boundAddress =
        bound == QStringLiteral("::") ? QHostAddress(QHostAddress::Any) : QHostAddress(bound);
    QCOMPARE(spectatorAddress(boundAddress, quint16(port), addresses).toString(), address);
}

namespace {
QList<QHostAddress> addressesOf(const QStringList& texts) {
    QList<QHostAddress> addresses;
    for (const QString& text : texts) {
        addresses.append(QHostAddress(text));
    }
    return addresses;
}
QStringList textsOf(const QList<QUrl>& urls) {
    QStringList texts;
    for (const QUrl& url : urls) {
        texts.append(url.toString());
    }
    return texts;
}
} // namespace

void SpectatorAddressTest::everyAddressTheHallsNetworkFirst_data() {
    QTest::addColumn<QStringList>("machine");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("a public address before the LAN's: the LAN's first")
        << QStringList{"127.0.0.1", "203.0.113.7", "172.20.1.2"}
        << QStringList{"http://172.20.1.2:8080/", "http://203.0.113.7:8080/"};
    QTest::newRow("wired and wireless, both shown in the machine's order")
        << QStringList{"192.168.1.20", "10.0.0.5", "fe80::1"}
        << QStringList{"http://192.168.1.20:8080/", "http://10.0.0.5:8080/"};
    QTest::newRow("172.32 is no private network")
        << QStringList{"172.32.0.1", "192.168.0.9"}
        << QStringList{"http://192.168.0.9:8080/", "http://172.32.0.1:8080/"};
    QTest::newRow("IPv6 after every IPv4") << QStringList{"fd00::20", "10.1.1.1"}
                                           << QStringList{"http://10.1.1.1:8080/", "http://[fd00::20]:8080/"};
    QTest::newRow("before the network is up: loopback alone")
        << QStringList{"127.0.0.1", "::1", "fe80::1"} << QStringList{"http://127.0.0.1:8080/"};
}

void SpectatorAddressTest::everyAddressTheHallsNetworkFirst() {
    QFETCH(QStringList, machine);
    QFETCH(QStringList, addresses);
    QCOMPARE(textsOf(spectatorAddresses(QHostAddress(QHostAddress::Any), 8080, addressesOf(machine))),
             addresses);
}

void SpectatorAddressTest::addressFollowsTheNetwork() {
    VirtualClock clock;
    QStringList machine{"127.0.0.1"};
    AddressWatch watch(clock, [&] { return addressesOf(machine); });
    int changes = 0;
    watch.onChanged = [&] {
        ++changes;
    };
    watch.watch(QHostAddress(QHostAddress::Any), 8080);
    QCOMPARE(textsOf(watch.addresses()), QStringList{"http://127.0.0.1:8080/"});

    // The kiosk's network comes up after the program started.
    machine = QStringList{"127.0.0.1", "192.168.1.20"};
    clock.advance(AddressWatch::IntervalMs - 1);
    QCOMPARE(changes, 0);
    clock.advance(1);
    QCOMPARE(changes, 1);
    QCOMPARE(textsOf(watch.addresses()), QStringList{"http://192.168.1.20:8080/"});
    // Nothing new: no news.
    clock.advance(3 * AddressWatch::IntervalMs);
    QCOMPARE(changes, 1);
    // The machine moves to another network.
    machine = QStringList{"127.0.0.1", "10.0.0.5"};
    clock.advance(AddressWatch::IntervalMs);
    QCOMPARE(changes, 2);
    QCOMPARE(textsOf(watch.addresses()), QStringList{"http://10.0.0.5:8080/"});

    // Listening on one address, there is nothing to follow.
    watch.watch(QHostAddress(QStringLiteral("10.0.0.5")), 8080);
    machine = QStringList{"192.168.7.7"};
    clock.advance(2 * AddressWatch::IntervalMs);
    QCOMPARE(changes, 2);
    watch.stop();
    QVERIFY(watch.addresses().isEmpty());
}

QTEST_GUILESS_MAIN(SpectatorAddressTest)
#include "test_spectator_address.moc"
