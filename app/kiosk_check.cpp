// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/kiosk_check.h"

#include "app/kept_list.h"
#include "platform/folders.h"
#include "platform/profile_strings.h"
#include "platform/screen_saver_inhibit.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString Unit = QStringLiteral("kvalvy-kiosk.service");

QString iniValue(const QString& path, const QString& section, const QString& key) {
    constexpr qsizetype Room = 1024;
    QString buffer(Room, QChar(0));
    const qsizetype length = getPrivateProfileString(section, key, QString(), buffer, Room, path);
    return buffer.left(length).trimmed();
}

QString systemctl(const QString& question) {
    QProcess process;
    process.start(QStringLiteral("systemctl"), {QStringLiteral("--user"), question, Unit});
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

UnitState askSystemd() {
    return {systemctl(QStringLiteral("is-enabled")), systemctl(QStringLiteral("is-active"))};
}

KioskCheck checkKiosk(const CommandLineOptions& options, const UnitState& unit) {
    KioskCheck check;
    QStringList& out = check.lines;
    QString configuration;
    (void)folders::commonAppDataFolder(configuration);
    const QString ini = configuration + QStringLiteral("/Kvalvy/Kvalvy.ini");
    out << QStringLiteral("settings:      %1%2")
               .arg(ini, QFileInfo::exists(ini) ? QString() : QStringLiteral(" (none yet)"));

    const QString stored = iniValue(ini, QStringLiteral("Server"), QStringLiteral("RemoteDatornamn"));
    QString server;
    if (options.server) {
        server = *options.server;
        out << QStringLiteral("server:        %1 (--server)").arg(server);
    } else if (!stored.isEmpty()) {
        server = stored;
        out << QStringLiteral("server:        %1 (stored in the settings)").arg(server);
    } else {
        out << QStringLiteral("server:        none: the screen would say \"Ingen server angiven\"; "
                              "start kvalvy once by hand and press \"Anslut\", or give --server");
    }
    out << QStringLiteral("port:          %1").arg(options.port);

    const bool webFromSettings =
        iniValue(ini, QStringLiteral("Server"), QStringLiteral("Webbvy")) == QStringLiteral("1");
    if (options.webPort) {
        out << QStringLiteral("web view:      on, port %1 (--web)").arg(*options.webPort);
    } else if (webFromSettings) {
        const QString port = iniValue(ini, QStringLiteral("Server"), QStringLiteral("Webbport"));
        out << QStringLiteral("web view:      on, port %1 (Webbvy=1 in the settings)")
                   .arg(port.isEmpty() ? QStringLiteral("8080") : port);
    } else {
        out << QStringLiteral("web view:      off");
    }

    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) {
        out << QStringLiteral("display:       Wayland %1").arg(QString::fromLocal8Bit(wayland));
    } else if (!x11.isEmpty()) {
        out << QStringLiteral("display:       X11 %1").arg(QString::fromLocal8Bit(x11));
    } else {
        out << QStringLiteral("display:       none here (DISPLAY and WAYLAND_DISPLAY unset): "
                              "the unit gets them from the graphical session");
    }
    out << QStringLiteral("screen saver:  held off in full screen through %1")
               .arg(ScreenSaverInhibit::available(wayland.isEmpty() ? x11 : QByteArray()));

    const QString enabled =
        unit.enabled.isEmpty() ? QStringLiteral("unknown (no systemd user manager)") : unit.enabled;
    const QString active = unit.active.isEmpty() ? QStringLiteral("unknown") : unit.active;
    out << QStringLiteral("unit:          %1 %2, %3").arg(Unit, enabled, active);
    const QString autostart = QDir::homePath() + QStringLiteral("/.config/autostart/kvalvy-kiosk.desktop");
    const bool entry = QFileInfo::exists(autostart);
    out << QStringLiteral("autostart:     %1").arg(entry ? autostart : QStringLiteral("no entry"));
    if (entry && unit.enabled == QStringLiteral("enabled")) {
        out << QStringLiteral("warning:       both the unit and the autostart entry start kvalvy: keep one");
    }

    const KeptList kept(KeptList::defaultFolder());
    if (const std::optional<KeptList::List> list = kept.read()) {
        out << QStringLiteral("kept list:     %1, from %2, shown at a start until the server sends")
                   .arg(kept.filePath(),
                        list->shownAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    } else {
        out << QStringLiteral("kept list:     none yet (%1)").arg(kept.filePath());
    }
    check.ready = !server.isEmpty();
    out << (check.ready ? QStringLiteral("ready:         yes") : QStringLiteral("ready:         no"));
    return check;
}
