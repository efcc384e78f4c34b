// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/web_view.h"

#include "web/spectator_address.h"
#include "web/web_log.h"

namespace web {

WebView::WebView(Clock& clock, WallClock wallClock, const ConnectionLimits& limits)
    : m_wallClock(std::move(wallClock))
    , m_server(clock, limits, WebServer::Thread::Own) {
    m_snapshot.contactSince = m_wallClock();
    m_server.publish(m_snapshot);
}

bool WebView::start(const QHostAddress& bind, quint16 port) {
    m_address.clear();
    if (!m_server.start(bind, port)) {
        return false;
    }
    m_address = spectatorAddress(bind, m_server.port());
    qCInfo(lcWeb) << "Web view for spectators at" << m_address.toString();
    return true;
}

void WebView::stop() {
    m_server.stop();
    m_address.clear();
}

void WebView::showList(const ListOnScreen& list) {
    m_snapshot.list = list;
    m_snapshot.updated = m_wallClock();
    m_server.publish(m_snapshot);
}

void WebView::setContact(ServerContact contact) {
    if (contact == m_snapshot.contact) {
        return;
    }
    m_snapshot.contact = contact;
    m_snapshot.contactSince = m_wallClock();
    m_server.publish(m_snapshot);
}

} // namespace web
