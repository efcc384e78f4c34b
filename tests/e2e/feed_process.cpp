// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "feed_process.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTest>

namespace {
constexpr int StartTimeoutMs = 10000;
} // namespace

FeedProcess::FeedProcess(const QStringList& options) {
    m_process.setProgram(QStringLiteral(KVALVY_FEED_PATH));
    m_process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + options);
    m_process.start(QIODevice::ReadOnly);
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_failure = QStringLiteral("kvalvy-feed did not start: ") + m_process.errorString();
        return;
    }
    readListeningLine();
}

void FeedProcess::readListeningLine() {
    // The first line on standard output names the port that was picked.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(StartTimeoutMs)) {
            m_failure = QStringLiteral("kvalvy-feed gave no listening line: ") +
                        QString::fromUtf8(m_process.readAllStandardError());
            return;
        }
    }
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    static const QRegularExpression listening(QStringLiteral("^kvalvy-feed: listening on \\S+ port (\\d+)$"));
    const QRegularExpressionMatch match = listening.match(line);
    if (!match.hasMatch()) {
        m_failure = QStringLiteral("unexpected first line of kvalvy-feed: ") + line;
        return;
    }
    m_port = match.captured(1).toInt();
}

FeedProcess::~FeedProcess() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(StartTimeoutMs);
    }
    // The feed logs every connection and block: what it did is worth seeing when a test failed.
    if (QTest::currentTestFailed()) {
        qInfo().noquote() << "kvalvy-feed's log:\n" << QString::fromUtf8(m_process.readAllStandardError());
    }
}
