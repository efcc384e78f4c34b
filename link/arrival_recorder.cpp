// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "link/arrival_recorder.h"

#include "link/link_log.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QFileDevice>

namespace {

bool writtenAsIs(char c, bool last) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F && c != '%' && !(last && c == ' ');
}

} // namespace

ArrivalRecorder::ArrivalRecorder(const Clock& clock)
    : m_clock(clock) {}

void ArrivalRecorder::start(std::unique_ptr<QIODevice> output) {
    m_output = std::move(output);
    m_startMs = m_clock.now();
    m_connection = 0;
    // The time of day in the hall, with its offset, for whoever reads the file later.
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray began = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs).toLatin1();
    writeLine("# kvalvy arrivals " + QByteArray::number(FormatVersion) + "\n# recording began " + began +
              '\n');
}

void ArrivalRecorder::connecting() {
    ++m_connection;
    write("connect");
}

void ArrivalRecorder::arrival(const QByteArray& bytes) {
    write("arrival", bytes, true);
}

void ArrivalRecorder::lost() {
    write("lost");
}

void ArrivalRecorder::write(const QByteArray& kind, const QByteArray& bytes, bool withBytes) {
    if (!m_output) {
        return;
    }
    QByteArray line =
        kind + ' ' + QByteArray::number(m_connection) + ' ' + QByteArray::number(m_clock.now() - m_startMs);
    if (withBytes) {
        line += ' ' + escape(bytes);
    }
    writeLine(line + '\n');
}

void ArrivalRecorder::writeLine(const QByteArray& line) {
    auto* file = qobject_cast<QFileDevice*>(m_output.get());
    // A full disk ends the recording, not the display.
    if (m_output->write(line) != line.size() || (file != nullptr && !file->flush())) {
        qCWarning(lcLink) << "recording of arrivals stopped:" << m_output->errorString();
        m_output.reset();
    }
}

QByteArray ArrivalRecorder::escape(const QByteArray& bytes) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    QByteArray text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (writtenAsIs(c, i + 1 == bytes.size())) {
            text += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        text += '%';
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0F];
    }
    return text;
}
