// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/platform.h"
#include "platform/program_end.h"

#include <QList>
#include <QString>

#include <functional>

// A message box as the program showed it.
struct ShownMessage {
    QString text;
    QString title;
    MsgIcon icon;
    bool operator==(const ShownMessage& other) const {
        return text == other.text && title == other.title && icon == other.icon;
    }
};

// Takes note of every box and beep; a box is answered at once, after an optional action that
// runs while the box is up (as the operator's own events would).
class RecordingDialogs final : public Dialogs {
public:
    void messageBox(const QString& text, const QString& title, MsgIcon icon) override {
        shown.append({text, title, icon});
        if (whileShown) {
            whileShown();
        }
    }
    void beep() override { ++beeps; }

    QList<ShownMessage> shown;
    int beeps = 0;
    std::function<void()> whileShown;
};

// Only takes note that the program would end here.
class RecordingEnd final : public ProgramEnd {
public:
    void end(ExitStatus status) override {
        m_ended = true;
        endedWith = status;
    }
    [[nodiscard]] bool hasEnded() const override { return m_ended; }

    // The status the program would have ended with.
    ExitStatus endedWith = ExitStatus::Ended;

private:
    bool m_ended = false;
};

// Virtual time, recorded dialogs and a recorded end: the program runs without a screen and
// without waiting.
struct FakePlatform {
    VirtualClock clock;
    VirtualEventPump pump{clock};
    RecordingDialogs dialogs;
    RecordingEnd end;
    Platform platform{clock, pump, dialogs, end};
};
