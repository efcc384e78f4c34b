// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A headless Chromium page, driven by tests/browser/browser_page.mjs under Node. The page's
// server may run in the test's own thread, so every wait runs the event loop. Node and Chromium
// keep their temporary files (the browser profile among them) in a folder of the page's own,
// which goes with the page once both have ended, so that no test run leaves them behind.
class BrowserPage {
public:
    static constexpr int AnswerWaitMs = 20000;
    // The script gives the browser up to ten seconds to end.
    static constexpr int QuitWaitMs = 15000;

    // Empty when Chromium or Node is not installed; the test then skips.
    static QString missingTool() {
        if (chromium().isEmpty()) {
            return QStringLiteral("chromium is not installed");
        }
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty()) {
            return QStringLiteral("node is not installed");
        }
        // The script speaks to Chromium over a WebSocket, which Node has from version 20 on.
        QProcess probe;
        probe.start(node, {QStringLiteral("--no-warnings"), QStringLiteral("--experimental-websocket"),
                           QStringLiteral("-e"),
                           QStringLiteral("process.exit(typeof WebSocket === 'function' ? 0 : 1)")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0) {
            return QStringLiteral("node has no WebSocket (Node 20 or later is needed)");
        }
        return {};
    }

    static QString chromium() {
        const QString given = qEnvironmentVariable("KVALVY_CHROMIUM");
        return !given.isEmpty() ? given : QStandardPaths::findExecutable(QStringLiteral("chromium"));
    }

    // Where the page's temporary files go, for the tests of the page itself.
    static QString temporaryFolderPattern() {
        return QDir::temp().filePath(QStringLiteral("kvalvy-page-XXXXXX"));
    }

    explicit BrowserPage(const QString& script)
        : m_temporary(temporaryFolderPattern()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (m_temporary.isValid()) {
            environment.insert(QStringLiteral("TMPDIR"), m_temporary.path());
        }
        m_node.setProcessEnvironment(environment);
        m_node.setProgram(QStandardPaths::findExecutable(QStringLiteral("node")));
        m_node.setArguments({QStringLiteral("--no-warnings"), QStringLiteral("--experimental-websocket"),
                             script, chromium()});
        m_node.setProcessChannelMode(QProcess::SeparateChannels);
        m_node.start();
    }

    // The script ends the browser before it ends, and removes the profile once it has.
    ~BrowserPage() {
        if (m_node.state() != QProcess::NotRunning) {
            m_node.write("quit\n");
            if (!m_node.waitForFinished(QuitWaitMs)) {
                m_node.kill();
                m_node.waitForFinished(5000);
            }
        }
    }

    BrowserPage(const BrowserPage&) = delete;
    BrowserPage& operator=(const BrowserPage&) = delete;

    // One command and its answer; an answer with "error" when the page could not do it.
    QJsonObject command(const QString& line) {
        m_node.write(line.toUtf8() + '\n');
        if (!QTest::qWaitFor(
                [this] { return m_node.canReadLine() || m_node.state() == QProcess::NotRunning; },
                AnswerWaitMs) ||
            !m_node.canReadLine()) {
            return {
                {QStringLiteral("error"), QStringLiteral("no answer to \"%1\": %2")
                                              .arg(line, QString::fromUtf8(m_node.readAllStandardError()))}};
        }
        return QJsonDocument::fromJson(m_node.readLine()).object();
    }

    // The cells of an answer to "table" in one comparable text: a line a row, cells joined by
    // "|", a red cell's text followed by "!".
    static QString rowsOf(const QJsonObject& table) {
        QStringList lines;
        for (const QJsonValue& row : table.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray()) {
                const QJsonObject c = cell.toObject();
                cells.append(c.value(QStringLiteral("text")).toString() +
                             (c.value(QStringLiteral("red")).toBool() ? QStringLiteral("!") : QString()));
            }
            lines.append(cells.join(QLatin1Char('|')));
        }
        return lines.join(QLatin1Char('\n'));
    }

private:
    // Removed after the node process has ended, which the destructor waits for.
    QTemporaryDir m_temporary;
    QProcess m_node;
};
