// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArray>
#include <QIODevice>

#include <memory>

class Clock;

// What the server sent, arrival by arrival, for a hall that saw something wrong to send in:
// kvalvy --record-arrivals FILE. Off unless opened. kvalvy-feed --replay-arrivals FILE plays
// such a file back with the same pieces and the same gaps.
//
// The file is text, one record a line, LF line ends:
//
//   # kvalvy arrivals 1
//   # recording began 2026-12-20T14:03:05.120+01:00
//   connect 1 0
//   arrival 1 1520 L%C3%A4nsm%C3%A4sterskap|Sport|Dag 1|3|1|0|52%0D%0A1|Anna Ek|...
//   lost 1 25100
//   connect 2 45100
//
// A record is a kind, the connection's number (from 1, one for every connect the program
// starts, whether or not it succeeds), and the milliseconds since the recording began; an
// arrival then has one blank and its bytes. The bytes are written as they came, except that a
// byte outside printable ASCII (below 0x20 or from 0x7F on), "%", and a blank that is the last
// byte are written %XX (two upper-case hex digits). Lines starting with "#" are comments; the
// first says the format's version. "connect" is written as the program starts a connect,
// "lost" when it has noticed the connection gone (the server closed it, or an error).
//
// Every record is flushed as it is written, so a program that is killed leaves what it had.
class ArrivalRecorder {
public:
    static constexpr int FormatVersion = 1;

    explicit ArrivalRecorder(const Clock& clock);

    // Starts recording into output, open for writing (the file that --record-arrivals made anew).
    void start(std::unique_ptr<QIODevice> output);
    [[nodiscard]] bool recording() const { return m_output != nullptr; }

    // The program starts a connect: later arrivals belong to the next connection.
    void connecting();
    // One arrival, as the socket gave it.
    void arrival(const QByteArray& bytes);
    // The program noticed the connection gone.
    void lost();

    // The bytes as a record writes them.
    [[nodiscard]] static QByteArray escape(const QByteArray& bytes);

private:
    void write(const QByteArray& kind, const QByteArray& bytes = {}, bool withBytes = false);
    void writeLine(const QByteArray& line);

    const Clock& m_clock;
    std::unique_ptr<QIODevice> m_output;
    qint64 m_startMs = 0;
    int m_connection = 0;
};
