// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/x11_screen_saver.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace {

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
    int eventBase = 0;
    int errorBase = 0;
    return DPMSQueryExtension(display, &eventBase, &errorBase) != 0 && DPMSCapable(display) != 0;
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
        DPMSInfo(x, &level, &on);
        before.dpmsWasOn = on != 0;
        DPMSDisable(x);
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
    if (settings.hasDpms && settings.dpmsWasOn) {
        DPMSEnable(x);
    }
    XSync(x, False);
}
