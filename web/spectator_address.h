// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QHostAddress>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

class Clock;
class Timer;

namespace web {

// The address that spectators type or scan to reach the web view. Listening on one address, it
// is that address; listening on all, it is the first of spectatorAddresses() below (never
// loopback or link-local unless there is nothing else). The port is left out when it is 80.
[[nodiscard]] QUrl spectatorAddress(const QHostAddress& bound, quint16 port,
                                    const QList<QHostAddress>& machine);

// The same with the addresses of the machine's interfaces that are up.
[[nodiscard]] QUrl spectatorAddress(const QHostAddress& bound, quint16 port);

// Every address that phones may use, the hall's own network first: private IPv4 (10/8,
// 172.16/12, 192.168/16), other IPv4, then IPv6; the machine's order within each. 127.0.0.1
// alone when there is none; the one address when listening on one.
[[nodiscard]] QList<QUrl> spectatorAddresses(const QHostAddress& bound, quint16 port,
                                             const QList<QHostAddress>& machine);

// The addresses of the machine's interfaces that are up and running.
[[nodiscard]] QList<QHostAddress> machineAddresses();

// Follows the machine's addresses while the view listens: a kiosk that starts before its network
// is up, or moves to another network, shows the address that works. Looks every intervalMs on
// the given clock (a look is one getifaddrs call) and tells when the list changed.
class AddressWatch {
public:
    using Lookup = std::function<QList<QHostAddress>()>;
    static constexpr int IntervalMs = 5000;

    explicit AddressWatch(Clock& clock, Lookup lookup = &machineAddresses);
    ~AddressWatch();
    AddressWatch(const AddressWatch&) = delete;
    AddressWatch& operator=(const AddressWatch&) = delete;

    void watch(const QHostAddress& bound, quint16 port);
    void stop();
    [[nodiscard]] const QList<QUrl>& addresses() const { return m_addresses; }

    std::function<void()> onChanged;

private:
    void look();

    Lookup m_lookup;
    std::unique_ptr<Timer> m_timer;
    QHostAddress m_bound;
    quint16 m_port = 0;
    QList<QUrl> m_addresses;
};

} // namespace web
