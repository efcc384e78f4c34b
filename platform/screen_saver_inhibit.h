// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/x11_screen_saver.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

// Holds off the screen saver and the display's power saving while the hall watches the list:
// through the session's org.freedesktop.ScreenSaver (Inhibit, UnInhibit with its cookie) where
// the desktop offers it, else, on a bare X11 session, through the X server's own saver and DPMS
// settings. The bus is never waited on: the desktop's answer comes to the event loop, and a
// desktop without the service hands over to the X server. The way used goes to the journal.
class ScreenSaverInhibit final : public QObject {
    Q_OBJECT

public:
    enum class Way {
        // Not held, or nothing to hold it with.
        Nothing,
        // Asked of the desktop; no answer yet.
        Asking,
        // The desktop holds it (org.freedesktop.ScreenSaver).
        Desktop,
        // The X server's saver and DPMS are off.
        XServer,
    };

    // x11Display: the X display to fall back on (DISPLAY's form), empty where the session is no
    // X11 one.
    ScreenSaverInhibit(QString applicationName, QByteArray x11Display, QObject* parent = nullptr);
    ~ScreenSaverInhibit() override;
    ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
    ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

    // Holds it off, until release(); again while held changes nothing.
    void hold(const QString& reason);
    void release();

    [[nodiscard]] Way way() const { return m_way; }
    [[nodiscard]] bool held() const { return m_wanted; }
    // The desktop's cookie while it holds the saver off.
    [[nodiscard]] quint32 cookie() const { return m_cookie; }

    // What a hold would use here, asked now (the desktop's service on the session bus, the X
    // server): for a check of the set-up, not for the running program.
    [[nodiscard]] static QString available(const QByteArray& x11Display);

    static inline const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");

signals:
    // The way changed (the desktop answered, or the hold ended).
    void wayChanged();

private:
    void askDesktop(const QString& reason);
    void desktopAnswered(std::optional<quint32> cookie);
    void holdWithXServer();
    void setWay(Way way);

    QString m_applicationName;
    QByteArray m_x11Display;
    bool m_wanted = false;
    Way m_way = Way::Nothing;
    quint32 m_cookie = 0;
    // Bumped at every hold and release: an answer to an earlier request is known as such.
    quint64 m_request = 0;
    std::optional<X11SaverSettings> m_xBefore;
};
