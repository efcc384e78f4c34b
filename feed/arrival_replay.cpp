// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed/arrival_replay.h"

#include <QFile>

#include <algorithm>
#include <limits>

namespace feed {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::optional<qint64> number(const QByteArray& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0) {
        return std::nullopt;
    }
    return value;
}

int pauseBetween(qint64 from, qint64 to) {
    return static_cast<int>(std::clamp<qint64>(to - from, 0, std::numeric_limits<int>::max()));
}

} // namespace

std::optional<QByteArray> unescapeArrival(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
            continue;
        }
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return bytes;
}

RecordingResult parseRecording(const QByteArray& text, const QString& source) {
    RecordingResult result;
    QList<RecordedConnection> all;
    qint64 previousMs = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QByteArray line = lines[index];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        const auto fail = [&](const QString& what) {
            result.error = QStringLiteral("%1:%2: %3").arg(source).arg(index + 1).arg(what);
            return result;
        };
        if (line.trimmed().isEmpty() || line.startsWith('#')) {
            continue;
        }
        // kind, connection, milliseconds, and for an arrival the rest of the line after one blank.
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        const qsizetype third = second < 0 ? -1 : line.indexOf(' ', second + 1);
        if (second < 0) {
            return fail(QStringLiteral("not a record (kind, connection, milliseconds)"));
        }
        const QByteArray kind = line.left(first);
        const auto connection = number(line.mid(first + 1, second - first - 1));
        const auto ms = number(third < 0 ? line.mid(second + 1) : line.mid(second + 1, third - second - 1));
        if (!connection || *connection < 1 || *connection > std::numeric_limits<int>::max() || !ms) {
            return fail(QStringLiteral("the connection and the milliseconds must be whole numbers"));
        }
        if (*ms < previousMs) {
            return fail(QStringLiteral("a record earlier than the one before it"));
        }
        previousMs = *ms;
        if (kind == "connect") {
            if (!all.isEmpty() && *connection <= all.last().number) {
                return fail(QStringLiteral("connection %1 after connection %2")
                                .arg(*connection)
                                .arg(all.last().number));
            }
            all.append(RecordedConnection{int(*connection), *ms, {}, std::nullopt});
            continue;
        }
        if (kind != "arrival" && kind != "lost") {
            return fail(QStringLiteral("unknown record \"%1\" (connect, arrival or lost)")
                            .arg(QString::fromUtf8(kind)));
        }
        if (all.isEmpty() || all.last().number != *connection) {
            return fail(QStringLiteral("connection %1 has no connect record before it").arg(*connection));
        }
        if (all.last().lostMs) {
            return fail(QStringLiteral("connection %1 was already lost").arg(*connection));
        }
        if (kind == "lost") {
            all.last().lostMs = *ms;
            continue;
        }
        const std::optional<QByteArray> bytes =
            unescapeArrival(third < 0 ? QByteArray() : line.mid(third + 1));
        if (!bytes) {
            return fail(QStringLiteral("a \"%\" without two hexadecimal digits"));
        }
        all.last().arrivals.append({*ms, *bytes});
    }
    for (const RecordedConnection& connection : all) {
        if (!connection.arrivals.isEmpty() || connection.lostMs) {
            result.recording.connections.append(connection);
        }
    }
    if (result.recording.connections.isEmpty()) {
        result.error = QStringLiteral("%1: no connection with arrivals in the recording").arg(source);
        return result;
    }
    result.ok = true;
    return result;
}

RecordingResult loadRecording(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RecordingResult result;
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    return parseRecording(file.readAll(), path);
}

QList<ReplayStep> replaySteps(const RecordedConnection& connection, bool last) {
    QList<ReplayStep> steps;
    qint64 at = connection.startMs;
    for (const RecordedArrival& arrival : connection.arrivals) {
        steps.append({ReplayStep::Kind::Pause, pauseBetween(at, arrival.ms), {}});
        steps.append({ReplayStep::Kind::Send, 0, arrival.bytes});
        at = arrival.ms;
    }
    if (connection.lostMs) {
        steps.append({ReplayStep::Kind::Pause, pauseBetween(at, *connection.lostMs), {}});
        steps.append({ReplayStep::Kind::Close, 0, {}});
    } else if (!last) {
        steps.append({ReplayStep::Kind::Close, 0, {}});
    } else {
        steps.append({ReplayStep::Kind::End, 0, {}});
    }
    // Pauses of no time are no steps.
    steps.removeIf(
        [](const ReplayStep& step) { return step.kind == ReplayStep::Kind::Pause && step.pauseMs == 0; });
    return steps;
}

} // namespace feed
