// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The last list the hall saw, kept on disk so that a program started again (after a crash, a
// hang, a power cut) shows it at once instead of an empty screen, marked as old until the server
// sends. Kept as the block's lines that made it, with the moment it reached the screen, in one
// file written whole or not at all: $XDG_STATE_HOME/Kvalvy/senaste-lista.json
// (~/.local/state/Kvalvy/ by default).
class KeptList {
public:
    struct List {
        QStringList lines;
        QDateTime shownAt;
    };

    // The folder the list is kept in.
    explicit KeptList(QString folder);

    // $XDG_STATE_HOME/Kvalvy, or ~/.local/state/Kvalvy.
    [[nodiscard]] static QString defaultFolder();

    [[nodiscard]] QString filePath() const;
    // Keeps the lines of a list that has just reached the screen; false when the file could
    // not be written (the one kept before stays).
    bool keep(const QStringList& lines, const QDateTime& shownAt) const;
    // The list kept, or none when there is none or the file cannot be read as one.
    [[nodiscard]] std::optional<List> read() const;

private:
    QString m_folder;
};

// Keeps the lists that reach the screen in a thread of its own, so that the display never waits
// for the disk (a list of 10,000 lanes is a megabyte, and the file is synced before it replaces
// the one before). The lists are written in the order they came; one that comes while another is
// being written waits, and a newer one takes its place: the file always ends with the newest.
class KeptListWriter {
public:
    // How a list is written; KeptList::keep unless a test says otherwise.
    using Write = std::function<bool(const KeptList&, const QStringList&, const QDateTime&)>;

    KeptListWriter();
    explicit KeptListWriter(Write write);
    // Writes what is still waiting before it goes.
    ~KeptListWriter();
    KeptListWriter(const KeptListWriter&) = delete;
    KeptListWriter& operator=(const KeptListWriter&) = delete;

    // Hands a list over to be kept where `kept` keeps it; returns at once.
    void keep(const KeptList& kept, const QStringList& lines, const QDateTime& shownAt);
    // Waits until every list handed over is written.
    void finish();

private:
    struct Job {
        KeptList where;
        QStringList lines;
        QDateTime shownAt;
    };
    void run();

    Write m_write;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_waiting;
    bool m_writing = false;
    bool m_ending = false;
    std::thread m_thread;
};
