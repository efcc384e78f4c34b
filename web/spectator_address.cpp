// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/spectator_address.h"

#include <QNetworkInterface>

#include <optional>

namespace web {

namespace {

constexpr quint16 HttpPort = 80;

bool listensEverywhere(const QHostAddress& address) {
    return address == QHostAddress::Any || address == QHostAddress::AnyIPv4 ||
           address == QHostAddress::AnyIPv6;
}

bool reachableFromTheHall(const QHostAddress& address) {
    return !address.isNull() && !address.isLoopback() && !address.isLinkLocal() && !address.isMulticast();
}

std::optional<QHostAddress> firstReachable(const QList<QHostAddress>& machine,
                                           QAbstractSocket::NetworkLayerProtocol protocol) {
    for (const QHostAddress& address : machine) {
        if (address.protocol() == protocol && reachableFromTheHall(address)) {
            return address;
        }
    }
    return std::nullopt;
}

} // namespace

QUrl spectatorAddress(const QHostAddress& bound, quint16 port, const QList<QHostAddress>& machine) {
    QHostAddress host = bound;
    if (listensEverywhere(bound)) {
        host = firstReachable(machine, QAbstractSocket::IPv4Protocol)
                   .value_or(firstReachable(machine, QAbstractSocket::IPv6Protocol)
                                 .value_or(QHostAddress(QHostAddress::LocalHost)));
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    host.setScopeId({});
    url.setHost(host.toString());
    if (port != HttpPort) {
        url.setPort(port);
    }
    url.setPath(QStringLiteral("/"));
    return url;
}

QUrl spectatorAddress(const QHostAddress& bound, quint16 port) {
    QList<QHostAddress> machine;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!interface.flags().testFlag(QNetworkInterface::IsUp) ||
            !interface.flags().testFlag(QNetworkInterface::IsRunning)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            machine.append(entry.ip());
        }
    }
    return spectatorAddress(bound, port, machine);
}

} // namespace web
