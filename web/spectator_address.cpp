// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/spectator_address.h"

#include "platform/timer.h"

#include <QNetworkInterface>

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

// 0 for the hall's own network (private IPv4), 1 for other IPv4, 2 for IPv6.
int preference(const QHostAddress& address) {
    if (address.protocol() != QAbstractSocket::IPv4Protocol) {
        return 2;
    }
    const quint32 v4 = address.toIPv4Address();
    const bool lan =
        (v4 >> 24) == 10 || (v4 >> 20) == ((172u << 4) | 1u) || (v4 >> 16) == ((192u << 8) | 168u);
    return lan ? 0 : 1;
}

QUrl urlOf(QHostAddress host, quint16 port) {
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

} // namespace

QList<QUrl> spectatorAddresses(const QHostAddress& bound, quint16 port, const QList<QHostAddress>& machine) {
    if (!listensEverywhere(bound)) {
        return {urlOf(bound, port)};
    }
    QList<QUrl> result;
    for (int wanted = 0; wanted <= 2; ++wanted) {
        for (const QHostAddress& address : machine) {
            const bool kindListened =
                bound != QHostAddress::AnyIPv4 || address.protocol() == QAbstractSocket::IPv4Protocol;
            if (kindListened && reachableFromTheHall(address) && preference(address) == wanted &&
                !result.contains(urlOf(address, port))) {
                result.append(urlOf(address, port));
            }
        }
    }
    if (result.isEmpty()) {
        result.append(urlOf(QHostAddress(QHostAddress::LocalHost), port));
    }
    return result;
}

QUrl spectatorAddress(const QHostAddress& bound, quint16 port, const QList<QHostAddress>& machine) {
    return spectatorAddresses(bound, port, machine).first();
}

QUrl spectatorAddress(const QHostAddress& bound, quint16 port) {
    return spectatorAddress(bound, port, machineAddresses());
}

AddressWatch::AddressWatch(Clock& clock, Lookup lookup)
    : m_lookup(std::move(lookup))
    , m_timer(std::make_unique<Timer>(clock, IntervalMs)) {
    m_timer->onTick = [this] {
        look();
    };
}

AddressWatch::~AddressWatch() = default;

void AddressWatch::watch(const QHostAddress& bound, quint16 port) {
    m_bound = bound;
    m_port = port;
    m_addresses = spectatorAddresses(m_bound, m_port, m_lookup());
    // Listening on one address, that address stays the one.
    m_timer->setEnabled(listensEverywhere(bound));
}

void AddressWatch::stop() {
    m_timer->setEnabled(false);
    m_addresses.clear();
}

void AddressWatch::look() {
    QList<QUrl> now = spectatorAddresses(m_bound, m_port, m_lookup());
    if (now != m_addresses) {
        m_addresses = std::move(now);
        if (onChanged) {
            onChanged();
        }
    }
}

QList<QHostAddress> machineAddresses() {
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
    return machine;
}

} // namespace web
