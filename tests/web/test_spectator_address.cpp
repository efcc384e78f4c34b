// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/spectator_address.h"

#include <QTest>

using namespace web;

class SpectatorAddressTest : public QObject {
    Q_OBJECT

private slots:
    void spectatorsReachTheMachineOnTheHallsNetwork_data();
    void spectatorsReachTheMachineOnTheHallsNetwork();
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

QTEST_GUILESS_MAIN(SpectatorAddressTest)
#include "test_spectator_address.moc"
