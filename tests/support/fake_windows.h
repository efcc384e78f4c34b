// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/program.h"
#include "app/window_system.h"
#include "display/display_host.h"
#include "display/spectator_display.h"
#include "fake_platform.h"
#include "platform/clock.h"
#include "recording_grid.h"

#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// The display window's widget as a test sees it: its caption and icon.
class FakeDisplayHost final : public DisplayHost {
public:
    void setCaption(const QString& text) override { caption_ = text; }
    [[nodiscard]] QString caption() const override { return caption_; }
    void setIcon(const QString& path) override { icon = path; }

    QString caption_ = QStringLiteral("Skjutlagslista");
    QString icon;
};

// The program's windows without a screen: a display over a recording grid, and a note of every
// window operation asked for.
class FakeWindows final : public WindowSystem {
public:
    explicit FakeWindows(Program& program)
        : m_program(program) {
        program.setWindows(*this);
    }

    void loadSplash() override { events.append(QStringLiteral("loadSplash")); }
    void showSplash() override { events.append(QStringLiteral("showSplash")); }
    void loadMainWindow() override { events.append(QStringLiteral("loadMainWindow")); }

    void focusSplash() override { events.append(QStringLiteral("focusSplash")); }
    void closeSplash() override { events.append(QStringLiteral("closeSplash")); }

    void setMainIcon(const QString& path) override {
        events.append(QStringLiteral("setMainIcon(%1)").arg(path));
    }
    void maximiseMain() override { events.append(QStringLiteral("maximiseMain")); }
    void resizeMainTwips(int widthTwips, int heightTwips) override {
        events.append(QStringLiteral("resizeMainTwips(%1, %2)").arg(widthTwips).arg(heightTwips));
    }
    // Showing the main window activates it: whenMainShown stands for that activation.
    void showMain() override {
        events.append(QStringLiteral("showMain"));
        if (whenMainShown) {
            whenMainShown();
        }
    }
    [[nodiscard]] QSize screenSizeTwips() const override { return screenTwips; }

    void setMainCaption(const QString& caption) override {
        m_caption = caption;
        captions.append(caption);
        captionTimes.append(clock != nullptr ? clock->now() : -1);
    }
    [[nodiscard]] QString mainCaption() const override { return m_caption; }

    [[nodiscard]] frmÅskådarbild* display() override { return m_display.get(); }
    void showDisplay() override {
        loadDisplay();
        displayVisible = true;
        events.append(QStringLiteral("showDisplay"));
    }
    void maximiseDisplay() override {
        displayMaximised = true;
        events.append(QStringLiteral("maximiseDisplay"));
    }
    void hideDisplay() override {
        displayVisible = false;
        events.append(QStringLiteral("hideDisplay"));
    }
    void enableSettingsMenu() override { settingsMenuEnabled = true; }

    void openSettings(int leftTwips, int topTwips, int widthTwips, int heightTwips) override {
        settingsOpen = true;
        events.append(QStringLiteral("openSettings(%1, %2, %3, %4)")
                          .arg(leftTwips)
                          .arg(topTwips)
                          .arg(widthTwips)
                          .arg(heightTwips));
    }
    [[nodiscard]] bool isSettingsOpen() const override { return settingsOpen; }

    void showAbout() override { events.append(QStringLiteral("showAbout")); }
    void showHelp(const QString& path) override { events.append(QStringLiteral("showHelp(%1)").arg(path)); }

    // Loads the display window when it is not loaded.
    frmÅskådarbild& loadDisplay() {
        if (!m_display) {
            // A window loaded anew has a grid of its own, without rows or columns.
            if (std::exchange(m_loadedBefore, true)) {
                grid = RecordingGrid();
            }
            m_display = std::make_unique<frmÅskådarbild>(m_program.display(), grid, host);
            m_display->Load();
        }
        return *m_display;
    }
    // The operator closes the display window through its frame.
    void closeDisplay() {
        if (m_display) {
            m_display->Unload();
            m_display.reset();
            displayVisible = false;
        }
    }

    RecordingGrid grid;
    FakeDisplayHost host;
    QStringList events;
    QStringList captions;
    // When each caption was set, in virtual milliseconds, once a clock is given.
    QList<qint64> captionTimes;
    const VirtualClock* clock = nullptr;
    bool displayVisible = false;
    bool displayMaximised = false;
    bool settingsMenuEnabled = false;
    bool settingsOpen = false;
    // A screen of 1024 x 768 pixels unless a test says otherwise.
    QSize screenTwips{1024 * 15, 768 * 15};
    std::function<void()> whenMainShown;

private:
    Program& m_program;
    QString m_caption = QStringLiteral("Kvalnet Klient");
    std::unique_ptr<frmÅskådarbild> m_display;
    bool m_loadedBefore = false;
};

// A whole program without a screen: virtual time, a stand-in socket, recorded boxes.
template <typename Peer> struct ProgramFixture {
    FakePlatform fake;
    Peer peer;
    Program program{fake.platform, peer, {QStringLiteral("Kvalvy"), QStringLiteral("/opt/kvalvy")}};
    FakeWindows windows{program};
    ProgramFixture() {
        windows.clock = &fake.clock;
        if constexpr (requires { peer.clock; }) {
            peer.clock = &fake.clock;
        }
    }
};
