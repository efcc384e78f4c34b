// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/screen_saver_inhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcSaver, "kvalvy.screensaver", QtInfoMsg)

namespace {

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(ScreenSaverInhibit::Service, ScreenSaverInhibit::Path,
                                          ScreenSaverInhibit::Service, method);
}

} // namespace

ScreenSaverInhibit::ScreenSaverInhibit(QString applicationName, QByteArray x11Display, QObject* parent)
    : QObject(parent)
    , m_applicationName(std::move(applicationName))
    , m_x11Display(std::move(x11Display)) {}

ScreenSaverInhibit::~ScreenSaverInhibit() {
    release();
}

void ScreenSaverInhibit::hold(const QString& reason) {
    if (m_wanted) {
        return;
    }
    m_wanted = true;
    ++m_request;
    if (QDBusConnection::sessionBus().isConnected()) {
        askDesktop(reason);
    } else {
        holdWithXServer();
    }
}

void ScreenSaverInhibit::askDesktop(const QString& reason) {
    QDBusMessage inhibit = screenSaverCall(QStringLiteral("Inhibit"));
    inhibit << m_applicationName << reason;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(inhibit), this);
    const quint64 request = m_request;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        const QDBusPendingReply<quint32> reply = *watcher;
        if (request != m_request) {
            // Released (or held anew) meanwhile: a cookie got is given back at once.
            if (reply.isValid()) {
                QDBusMessage unInhibit = screenSaverCall(QStringLiteral("UnInhibit"));
                unInhibit << reply.value();
                QDBusConnection::sessionBus().call(unInhibit, QDBus::NoBlock);
            }
            return;
        }
        if (reply.isError()) {
            qCInfo(lcSaver).noquote()
                << "the desktop offers no" << Service << "(" << reply.error().name() << ")";
            desktopAnswered(std::nullopt);
        } else {
            desktopAnswered(reply.value());
        }
    });
    setWay(Way::Asking);
}

void ScreenSaverInhibit::desktopAnswered(std::optional<quint32> cookie) {
    if (cookie) {
        m_cookie = *cookie;
        qCInfo(lcSaver).noquote() << "screen saver held off by the desktop through" << Service << "cookie"
                                  << m_cookie;
        setWay(Way::Desktop);
        return;
    }
    holdWithXServer();
}

void ScreenSaverInhibit::holdWithXServer() {
    if (m_x11Display.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) {
        qCWarning(lcSaver) << "nothing to hold off the screen saver with: no" << Service << "and no X server";
        setWay(Way::Nothing);
        return;
    }
    m_xBefore = x11HoldOffSaver(m_x11Display);
    if (!m_xBefore) {
        qCWarning(lcSaver) << "nothing to hold off the screen saver with: the X server" << m_x11Display
                           << "cannot be opened";
        setWay(Way::Nothing);
        return;
    }
    qCInfo(lcSaver) << "screen saver held off through the X server's settings (saver timeout"
                    << m_xBefore->timeout << "s set to 0;"
                    << (m_xBefore->hasDpms ? "DPMS off)" : "the server has no DPMS)");
    setWay(Way::XServer);
}

void ScreenSaverInhibit::release() {
    if (!m_wanted) {
        return;
    }
    m_wanted = false;
    ++m_request;
    switch (m_way) {
    case Way::Desktop: {
        QDBusMessage unInhibit = screenSaverCall(QStringLiteral("UnInhibit"));
        unInhibit << m_cookie;
        QDBusConnection::sessionBus().call(unInhibit, QDBus::NoBlock);
        qCInfo(lcSaver) << "screen saver given back to the desktop, cookie" << m_cookie;
        m_cookie = 0;
        break;
    }
    case Way::XServer:
        if (m_xBefore) {
            x11RestoreSaver(m_x11Display, *m_xBefore);
            m_xBefore.reset();
        }
        qCInfo(lcSaver) << "the X server's screen saver and DPMS put back as they were";
        break;
    case Way::Asking:
    case Way::Nothing:
        break;
    }
    setWay(Way::Nothing);
}

void ScreenSaverInhibit::setWay(Way way) {
    if (way == m_way) {
        return;
    }
    m_way = way;
    emit wayChanged();
}

QString ScreenSaverInhibit::available(const QByteArray& x11Display) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() != nullptr &&
        bus.interface()->isServiceRegistered(Service).value()) {
        return QStringLiteral("the desktop's %1").arg(Service);
    }
    const QByteArray display = x11Display.isEmpty() ? qgetenv("DISPLAY") : x11Display;
    if (!display.isEmpty()) {
        return QStringLiteral("the X server's saver and DPMS settings (%1)")
            .arg(QString::fromLocal8Bit(display));
    }
    return QStringLiteral("none (no %1 on the session bus, no X server)").arg(Service);
}
