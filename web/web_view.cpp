// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "web/web_view.h"

#include "model/link_news.h"
#include "model/shown_list.h"
#include "web/spectator_address.h"
#include "web/web_log.h"

#include <utility>

namespace web {

WebView::WebView(Clock& clock, WallClock wallClock, const ConnectionLimits& limits)
    : m_wallClock(std::move(wallClock))
    , m_server(clock, limits, WebServer::Thread::Own)
    , m_runTag(QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36))
    , m_watch(clock) {
    m_watch.onChanged = [this] {
        m_address = m_watch.addresses().first();
        qCInfo(lcWeb) << "Web view for spectators now at" << m_address.toString();
        if (m_addressObserver) {
            m_addressObserver();
        }
    };
    m_snapshot.contactSince = m_wallClock();
    m_server.publish(m_snapshot, tag());
}

QByteArray WebView::tag() const {
    bringUpToDate();
    return '"' + m_runTag + '-' + QByteArray::number(m_changes) + '"';
}

void WebView::follow(const model::LinkNews& link) {
    connect(&link, &model::LinkNews::changed, this,
            [this](const model::LinkReport& report) { followLink(report.status); });
}

void WebView::follow(const model::ShownList& list) {
    connect(&list, &model::ShownList::listShown, this, [this, &list] {
        // While off, not even a reference is kept: the display's next refresh then writes its
        // rows in place instead of copying them.
        m_followed = &list;
        m_shown.reset();
        m_shownAt = m_wallClock();
        if (running()) {
            bringUpToDate();
        }
    });
}

bool WebView::start(const QHostAddress& bind, quint16 port) {
    m_address.clear();
    if (!m_server.start(bind, port)) {
        return false;
    }
    bringUpToDate();
    m_watch.watch(bind, m_server.port());
    m_address = m_watch.addresses().first();
    qCInfo(lcWeb) << "Web view for spectators at" << m_address.toString();
    return true;
}

void WebView::stop() {
    m_server.stop();
    m_watch.stop();
    m_address.clear();
}

void WebView::showList(const model::ListOnScreen& list) {
    // Held as it is, shared with the display: what the refresh changes next is copied then.
    m_followed = nullptr;
    m_shown = list;
    m_shownAt = m_wallClock();
    if (running()) {
        bringUpToDate();
    }
}

void WebView::setContact(ServerContact contact) {
    if (contact == m_snapshot.contact) {
        return;
    }
    m_snapshot.contact = contact;
    m_snapshot.contactSince = m_wallClock();
    m_changed = true;
    if (running()) {
        bringUpToDate();
    }
}

void WebView::followLink(model::LinkStatus status) {
    setContact(contactAfter(m_snapshot.contact, status));
}

const ListSnapshot& WebView::snapshot() const {
    bringUpToDate();
    return m_snapshot;
}

WebServer& WebView::server() {
    bringUpToDate();
    return m_server;
}

void WebView::bringUpToDate() const {
    const model::ListOnScreen* shown = m_shown                 ? &*m_shown
                                       : m_followed != nullptr ? &m_followed->list()
                                                               : nullptr;
    if (shown != nullptr) {
        // The page tells when the list last changed: a refresh that changed nothing a page
        // shows moves neither the time nor the tag, so that polls end in 304.
        if (!m_snapshot.updated.isValid() || !model::readsAlike(*shown, m_snapshot.list)) {
            m_snapshot.updated = m_shownAt;
            m_changed = true;
        }
        // The newer value all the same: its strings and rows are the display's, shared.
        m_snapshot.list = *shown;
        m_shown.reset();
        m_followed = nullptr;
    }
    // Only a change is published: its tag counts the changes since the program started.
    if (std::exchange(m_changed, false)) {
        ++m_changes;
        m_server.publish(m_snapshot, '"' + m_runTag + '-' + QByteArray::number(m_changes) + '"');
    }
}

} // namespace web
