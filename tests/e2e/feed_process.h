// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// kvalvy-feed run as a program of its own on a free port of 127.0.0.1, as an operator starts it
// beside the display. The process is killed when this object goes, whatever the test did.
class FeedProcess {
public:
    // Starts the feed with these options (a free port is asked for) and waits until it listens.
    explicit FeedProcess(const QStringList& options);
    ~FeedProcess();
    FeedProcess(const FeedProcess&) = delete;
    FeedProcess& operator=(const FeedProcess&) = delete;

    // The port it listens on; 0 when it did not come up (failure() tells why).
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString failure() const { return m_failure; }

private:
    void readListeningLine();

    QProcess m_process;
    int m_port = 0;
    QString m_failure;
};
