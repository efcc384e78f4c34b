// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The list on screen kept on disk from a thread of its own: the display hands a list over and
// goes on at once, however slow the disk; the file ends with the newest list handed over.

#include "app/kept_list.h"

#include <QDir>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <mutex>
#include <vector>

namespace {

const QDateTime ShownAt = QDateTime(QDate(2026, 6, 14), QTime(14, 0), Qt::UTC);

QStringList list(const QString& name) {
    return {QStringLiteral("Länsmästerskap|Sport|Dag 1|3|0"), QStringLiteral("1|") + name};
}

} // namespace

class KeptListTest : public QObject {
    Q_OBJECT

private slots:
    void handingOverNeverWaitsForTheDisk();
    void theNewestListIsWrittenBeforeTheWriterGoes();
    void aWriterNeverHandedAListEndsAtOnce();
};

// A disk that takes its time: the first list is being written while three more come. Each
// hand-over returns at once; the one written next is the newest, the two between are never
// written (the file would only have held them for a moment), and none is written on the
// display's thread.
void KeptListTest::handingOverNeverWaitsForTheDisk() {
    QSemaphore writing;
    QSemaphore diskDone;
    std::mutex mutex;
    std::vector<QStringList> written;
    std::vector<QThread*> threads;
    KeptListWriter writer([&](const KeptList&, const QStringList& lines, const QDateTime&) {
        {
            const std::lock_guard lock(mutex);
            written.push_back(lines);
            threads.push_back(QThread::currentThread());
        }
        writing.release();
        diskDone.acquire();
        return true;
    });
    const KeptList kept(QStringLiteral("/nonexistent"));
    writer.keep(kept, list(QStringLiteral("A")), ShownAt);
    QVERIFY(writing.tryAcquire(1, 10000));
    // The disk holds the first list; these return without it.
    writer.keep(kept, list(QStringLiteral("B")), ShownAt);
    writer.keep(kept, list(QStringLiteral("C")), ShownAt);
    writer.keep(kept, list(QStringLiteral("D")), ShownAt);
    {
        const std::lock_guard lock(mutex);
        QCOMPARE(written.size(), std::size_t(1));
    }
    diskDone.release(2);
    writer.finish();
    QCOMPARE(written, (std::vector<QStringList>{list(QStringLiteral("A")), list(QStringLiteral("D"))}));
    for (QThread* thread : threads) {
        QVERIFY(thread != QThread::currentThread());
    }
}

// The program ends right after a list reached the screen: the list is kept all the same, whole,
// and read back as it was handed over.
void KeptListTest::theNewestListIsWrittenBeforeTheWriterGoes() {
    QTemporaryDir state;
    const KeptList kept(state.path());
    {
        KeptListWriter writer;
        writer.keep(kept, list(QStringLiteral("A")), ShownAt);
        writer.keep(kept, list(QStringLiteral("B")), ShownAt.addSecs(2));
    }
    const std::optional<KeptList::List> read = kept.read();
    QVERIFY(read.has_value());
    QCOMPARE(read->lines, list(QStringLiteral("B")));
    QCOMPARE(read->shownAt, ShownAt.addSecs(2));
    QCOMPARE(QDir(state.path()).entryList(QDir::Files), QStringList{QStringLiteral("senaste-lista.json")});
}

// A program that never went full screen handed no list over: waiting for the writer and ending it
// return at once, and nothing is written.
void KeptListTest::aWriterNeverHandedAListEndsAtOnce() {
    int writes = 0;
    {
        KeptListWriter writer([&](const KeptList&, const QStringList&, const QDateTime&) {
            ++writes;
            return true;
        });
        writer.finish();
    }
    QCOMPARE(writes, 0);
}

QTEST_GUILESS_MAIN(KeptListTest)
#include "test_kept_list.moc"
