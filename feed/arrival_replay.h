// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The recording that "kvalvy --record-arrivals FILE" writes, read back for --replay-arrivals
// (the format: kvalvy(1), RECORDED ARRIVALS). The feed reads it with code of its own, as it
// shares none with the display.
namespace feed {

struct RecordedArrival {
    qint64 ms = 0; // since the recording began
    QByteArray bytes;
    bool operator==(const RecordedArrival&) const = default;
};

struct RecordedConnection {
    int number = 0;
    qint64 startMs = 0; // when the display started the connect
    QList<RecordedArrival> arrivals;
    std::optional<qint64> lostMs; // when the display noticed the connection gone
    bool operator==(const RecordedConnection&) const = default;
};

struct Recording {
    // Only the connections that got something or that were lost: a connect that failed left
    // nothing for a server to play.
    QList<RecordedConnection> connections;
};

struct RecordingResult {
    bool ok = false;
    Recording recording;
    QString error; // "FILE:LINE: what is wrong" when !ok
};

// `source` names the file in messages.
[[nodiscard]] RecordingResult parseRecording(const QByteArray& text, const QString& source);
[[nodiscard]] RecordingResult loadRecording(const QString& path);

// "%0D%0A" and the like back to bytes; nullopt for a "%" without two hex digits.
[[nodiscard]] std::optional<QByteArray> unescapeArrival(const QByteArray& text);

// What one replayed connection does, step by step, from the moment the display connects.
struct ReplayStep {
    enum class Kind {
        Pause, // wait pauseMs
        Send,  // write bytes, one piece, as it arrived
        Close, // the server closes the connection
        End,   // nothing more: the connection stays open
    };
    Kind kind = Kind::End;
    int pauseMs = 0;
    QByteArray bytes;
    bool operator==(const ReplayStep&) const = default;
};

// The steps of one recorded connection: the gap from the connect to its first arrival, then
// each arrival with the gap before it, as recorded. A connection that was lost closes as long
// after its last arrival as the display took to notice; one that was not, closes at once when
// another connection followed it (last = false), and stays open when it is the recording's last.
[[nodiscard]] QList<ReplayStep> replaySteps(const RecordedConnection& connection, bool last);

} // namespace feed
