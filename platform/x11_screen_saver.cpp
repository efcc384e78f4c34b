// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/x11_screen_saver.h"

#include <QLibrary>

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

#include <type_traits>

namespace {

// The DPMS calls of libXext, loaded at the first hold: a program that never goes full screen does
// not map it. Debian's libxext6; without it the server is taken as one without DPMS.
struct Dpms {
    decltype(&DPMSQueryExtension) queryExtension = nullptr;
    decltype(&DPMSCapable) capable = nullptr;
    decltype(&DPMSInfo) info = nullptr;
    decltype(&DPMSEnable) enable = nullptr;
    decltype(&DPMSDisable) disable = nullptr;
};

const Dpms& dpms() {
    static const Dpms loaded = [] {
        QLibrary library(QStringLiteral("Xext"), 6);
        if (!library.load()) {
            return Dpms{};
        }
        const auto resolve = [&library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            return function != nullptr;
        };
        Dpms found;
        const bool all = resolve(found.queryExtension, "DPMSQueryExtension") &&
                         resolve(found.capable, "DPMSCapable") && resolve(found.info, "DPMSInfo") &&
                         resolve(found.enable, "DPMSEnable") && resolve(found.disable, "DPMSDisable");
        return all ? found : Dpms{};
    }();
    return loaded;
}

// The display, opened for one change and closed again; the change stays with the server.
class Connection {
public:
    explicit Connection(const QByteArray& name)
        : m_display(XOpenDisplay(name.isEmpty() ? nullptr : name.constData())) {}
    ~Connection() {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    [[nodiscard]] Display* display() const { return m_display; }

private:
    Display* m_display;
};

bool hasDpms(Display* display) {
    const Dpms& calls = dpms();
    if (calls.queryExtension == nullptr) {
        return false;
    }
    int eventBase = 0;
    int errorBase = 0;
    return calls.queryExtension(display, &eventBase, &errorBase) != 0 && calls.capable(display) != 0;
}

} // namespace

std::optional<X11SaverSettings> x11HoldOffSaver(const QByteArray& display) {
    const Connection connection(display);
    Display* x = connection.display();
    if (x == nullptr) {
        return std::nullopt;
    }
    X11SaverSettings before;
    XGetScreenSaver(x, &before.timeout, &before.interval, &before.preferBlanking, &before.allowExposures);
    // A timeout of 0 turns the saver off.
    XSetScreenSaver(x, 0, before.interval, before.preferBlanking, before.allowExposures);
    XResetScreenSaver(x);
    before.hasDpms = hasDpms(x);
    if (before.hasDpms) {
        CARD16 level = 0;
        BOOL on = 0;
        dpms().info(x, &level, &on);
        before.dpmsWasOn = on != 0;
        dpms().disable(x);
    }
    XSync(x, False);
    return before;
}

void x11RestoreSaver(const QByteArray& display, const X11SaverSettings& settings) {
    const Connection connection(display);
    Display* x = connection.display();
    if (x == nullptr) {
        return;
    }
    XSetScreenSaver(x, settings.timeout, settings.interval, settings.preferBlanking, settings.allowExposures);
    if (settings.hasDpms && settings.dpmsWasOn && dpms().enable != nullptr) {
        dpms().enable(x);
    }
    XSync(x, False);
}
