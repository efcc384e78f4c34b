// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The soak: the whole program, its real windows, boxes, socket and end, against kvalvy-feed run as
// a program of its own with faults (blocks split in two pieces, every seventh pair merged into one
// arrival, malformed headers, the connection dropped every 50 blocks in the middle of a line, and
// the next connection's first block in a short first piece), for as many reconnections as asked. The
// program's timers run faster (ScaledClock) so that 200 countdowns of 20 s fit into minutes. An operator
// answers each message box after a while.
//
// After every drop, once the refresh has shown what came last, the list on screen must be the last
// block the feed delivered to the program (caption and every row), unless that block was one of
// the malformed ones. Resident memory is sampled at every check; after the warm-up it must grow
// by less than the limit. At the end the program ends through its own menu command "&Avsluta"; in
// a sanitizer build with KVALVY_LEAK_CHECK=1 the leak check runs there.
//
//   kvalvy_soak --feed PATH [--reconnections N] [--scale N] [--interval SECONDS]
//               [--merge-every N] [--close-mid-line 0|1] [--first-piece N] [--warm-up N]
//               [--growth-limit-kb N] [--report FILE] [--record-arrivals FILE]

#include "app/application.h"
#include "app/main_window.h"
#include "scaled_clock.h"
#include "soak_scenario.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

const QString NormalCaption = QStringLiteral("Kvalnet Klient");
const QString CountdownStart = QStringLiteral("Kvalnet Klient  Ingen kontakt med servern!!");
const QString ConnectingStart = QStringLiteral("Kvalnet Klient  Ansluter...");

struct Options {
    QString feed;
    int reconnections = 200;
    int scale = 20;
    QString interval = QStringLiteral("0.05");
    int mergeEvery = 7;
    bool closeMidLine = true;
    int firstPiece = 4;
    // Where the program records every arrival (--record-arrivals), to look into a failed check.
    QString recordArrivals;
    int warmUp = 20;
    qint64 growthLimitKb = 1024;
    QString report;
};

qint64 residentKb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

class Soak {
public:
    explicit Soak(const Options& options)
        : m_options(options)
        , m_clock(options.scale)
        , m_application(Application::StandIns{nullptr, nullptr, &m_clock}) {}

    // Runs until the reconnections are done or the soak fails; the exit status.
    int run() {
        if (!m_folder.isValid() || !writeScenario()) {
            return fail(QStringLiteral("cannot write the scenario"));
        }
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(QStringLiteral("config")).toLocal8Bit());
        if (!startFeed()) {
            return fail(QStringLiteral("kvalvy-feed did not start: ") + m_feed.errorString());
        }
        if (!m_options.recordArrivals.isEmpty()) {
            auto file = std::make_unique<QFile>(m_options.recordArrivals);
            if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                return fail(QStringLiteral("cannot write ") + m_options.recordArrivals);
            }
            m_application.program().link().arrivals().start(std::move(file));
        }
        m_started.start();
        QObject::connect(&m_application.mainWindow(), &QWidget::windowTitleChanged,
                         &m_application.mainWindow(), [this] { captionChanged(); });
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { poll(); });
        m_poll.start();
        m_operator.setInterval(500);
        QObject::connect(&m_operator, &QTimer::timeout, &m_operator, [this] { answerBox(); });
        m_operator.start();
        m_application.start();
        QApplication::exec();
        return m_status;
    }

private:
    bool writeScenario() {
        QFile file(m_folder.filePath(QStringLiteral("soak.txt")));
        const QByteArray text = soak::scenarioText();
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    bool startFeed() {
        m_feed.setProgram(m_options.feed);
        m_feed.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--file"),
                             m_folder.filePath(QStringLiteral("soak.txt")), QStringLiteral("--loop"),
                             QStringLiteral("--interval"), m_options.interval, QStringLiteral("--join-delay"),
                             QStringLiteral("50"), QStringLiteral("--split"), QStringLiteral("2"),
                             QStringLiteral("--split-pause"), QStringLiteral("2"),
                             QStringLiteral("--close-after"), QStringLiteral("50")});

        // A drop leaves half a line behind; what follows it begins with a short piece.
        if (m_options.closeMidLine) {
            m_feed.setArguments(m_feed.arguments() << QStringLiteral("--close-mid-line"));
        }
        if (m_options.firstPiece > 0) {
            m_feed.setArguments(m_feed.arguments()
                                << QStringLiteral("--first-piece") << QString::number(m_options.firstPiece));
        }
        if (m_options.mergeEvery > 1) {
            m_feed.setArguments(m_feed.arguments()
                                << QStringLiteral("--merge-every") << QString::number(m_options.mergeEvery));
        }
        QObject::connect(&m_feed, &QProcess::readyReadStandardError, &m_feed, [this] { readFeedLog(); });
        m_feed.start();
        if (!m_feed.waitForStarted(10000)) {
            return false;
        }
        while (m_port == 0 && m_feed.waitForReadyRead(10000)) {
            const QString line = QString::fromUtf8(m_feed.readLine());
            const QRegularExpressionMatch port =
                QRegularExpression(QStringLiteral("port (\\d+)")).match(line);
            if (port.hasMatch()) {
                m_port = port.captured(1).toInt();
            }
        }
        return m_port != 0;
    }

    // The feed's log says what reached the program: a block sent to a client, or the block a
    // client was given on joining. A merged pair is two blocks.
    void readFeedLog() {
        static const QRegularExpression sent(QStringLiteral("block (\\d+) of \\d+ sent to (\\d+) client"));
        static const QRegularExpression given(QStringLiteral("given block (\\d+)"));
        m_feedErrors += m_feed.readAllStandardError();
        for (qsizetype end = m_feedErrors.indexOf('\n'); end >= 0; end = m_feedErrors.indexOf('\n')) {
            const QString line = QString::fromUtf8(m_feedErrors.left(end + 1));
            m_feedErrors.remove(0, end + 1);
            m_feedLog.append(line);
            if (m_feedLog.size() > 50) {
                m_feedLog.removeFirst();
            }
            if (const auto m = sent.match(line); m.hasMatch() && m.captured(2).toInt() > 0) {
                delivered(m.captured(1).toInt(), line.contains(QStringLiteral("in one piece with")) ? 2 : 1);
            } else if (const auto g = given.match(line); g.hasMatch()) {
                delivered(g.captured(1).toInt(), 1);
            }
        }
    }

    void delivered(int block, int blocks) {
        m_lastDelivered = block;
        m_blocksDelivered += blocks;
    }

    void poll() {
        if (m_started.elapsed() - m_lastProgressMs > 60000) {
            finish(fail(QStringLiteral("no progress for 60 s")));
            return;
        }
        if (!m_confirmed) {
            confirmSettingsWhenOpen();
        }
        m_mostBoxesOpen = std::max(m_mostBoxesOpen, openBoxes());
    }

    void confirmSettingsWhenOpen() {
        QWidget* settings =
            m_application.mainWindow().findChild<QWidget*>(QStringLiteral("frmInställningar"));
        if (settings == nullptr || !settings->isVisible()) {
            return;
        }
        auto* server = settings->findChild<QLineEdit*>(QStringLiteral("txtRemoteDatornamn"));
        auto* anslut = settings->findChild<QPushButton*>(QStringLiteral("cmdAnslut"));
        if (server == nullptr || anslut == nullptr) {
            return;
        }
        m_confirmed = true;
        server->setText(QStringLiteral("127.0.0.1"));
        m_application.program().link().connection().setServerPort(m_port);
        // Out of the poll: the click waits for the connection inside.
        QTimer::singleShot(0, anslut, [anslut] { anslut->click(); });
    }

    void captionChanged() {
        const QString caption = m_application.mainWindow().mainCaption();
        if (caption == m_lastCaption) {
            return;
        }
        const bool wasConnecting = m_lastCaption.startsWith(ConnectingStart);
        m_lastCaption = caption;
        if (caption.startsWith(CountdownStart) && caption.endsWith(QStringLiteral(" 20 s")) &&
            !m_dropPending) {
            // Lost: once the refresh has shown what came last, the list is checked.
            m_dropPending = true;
            QTimer::singleShot(qMax(1, 2000 / m_options.scale), &m_poll, [this] { checkAfterDrop(); });
        } else if (caption == NormalCaption && wasConnecting) {
            ++m_reconnections;
            m_lastProgressMs = m_started.elapsed();
        }
    }

    void checkAfterDrop() {
        m_dropPending = false;
        ++m_drops;
        m_lastProgressMs = m_started.elapsed();
        const int expected = m_lastDelivered;
        if (soak::isMalformed(expected)) {
            ++m_checksSkipped;
        } else if (const QString wrong = listDiffersFrom(expected); !wrong.isEmpty()) {
            ++m_checksFailed;
            if (m_failures.size() < 10) {
                m_failures.append(QStringLiteral("drop %1: %2").arg(m_drops).arg(wrong));
            }
        } else {
            ++m_checksPassed;
        }
        const qint64 rss = residentKb();
        if (m_drops == m_options.warmUp) {
            m_rssAfterWarmUp = rss;
        }
        if (m_drops >= m_options.warmUp) {
            m_rssHighest = std::max(m_rssHighest, rss);
        }
        m_rssLast = rss;
        if (m_drops % 20 == 0) {
            std::fprintf(stderr, "soak: %d drops, %d reconnections, %d blocks, rss %lld kB, %lld s\n",
                         m_drops, m_reconnections, m_blocksDelivered, static_cast<long long>(rss),
                         static_cast<long long>(m_started.elapsed() / 1000));
        }
        if (m_reconnections >= m_options.reconnections) {
            finish(report());
        }
    }

    // What differs between the list on screen and the block; empty when nothing does.
    QString listDiffersFrom(int block) {
        auto* display =
            m_application.mainWindow().findChild<QMdiSubWindow*>(QStringLiteral("frmÅskådarbild"));
        auto* grid =
            display != nullptr ? display->findChild<QTableView*>(QStringLiteral("vbagrVisa")) : nullptr;
        if (grid == nullptr) {
            return QStringLiteral("no display window");
        }
        const QString caption = display->windowTitle();
        if (!caption.endsWith(soak::captionOf(block))) {
            return QStringLiteral("caption \"%1\", block %2 expected").arg(caption).arg(block);
        }
        const QAbstractItemModel& model = *grid->model();
        const QStringList names = soak::namesOf(block);
        if (model.rowCount() != names.size()) {
            return QStringLiteral("%1 rows for block %2 of %3 lanes")
                .arg(model.rowCount())
                .arg(block)
                .arg(names.size());
        }
        for (int row = 0; row < names.size(); ++row) {
            const QString name = model.data(model.index(row, 1)).toString();
            if (name != names[row]) {
                return QStringLiteral("row %1 \"%2\", \"%3\" expected").arg(row + 1).arg(name, names[row]);
            }
        }
        return {};
    }

    [[nodiscard]] static int openBoxes() {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) {
                ++open;
            }
        }
        return open;
    }

    // The operator presses OK on the box in front, one box at a time.
    void answerBox() {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++m_boxesAnswered;
            m_boxTexts.insert(box->text());
            box->accept();
        }
    }

    int report() {
        m_operator.stop();
        // Whatever is still open is answered, as the operator would before ending the program.
        while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++m_boxesAnswered;
            box->accept();
            QApplication::processEvents();
        }
        const qint64 growth = m_rssLast - m_rssAfterWarmUp;
        QStringList lines;
        lines << QStringLiteral("blocks delivered: %1").arg(m_blocksDelivered)
              << QStringLiteral("reconnections: %1, drops: %2").arg(m_reconnections).arg(m_drops)
              << QStringLiteral(
                     "list checks after a drop: %1 passed, %2 failed, %3 skipped (malformed last block)")
                     .arg(m_checksPassed)
                     .arg(m_checksFailed)
                     .arg(m_checksSkipped)
              << QStringLiteral("boxes answered: %1, most open at once: %2, left open: %3")
                     .arg(m_boxesAnswered)
                     .arg(m_mostBoxesOpen)
                     .arg(openBoxes())
              << QStringLiteral("box texts: %1")
                     .arg(QStringList(m_boxTexts.values()).join(QStringLiteral(" / ")))
              << QStringLiteral(
                     "resident memory: %1 kB after %2 drops of warm-up, %3 kB at the end (%4 kB growth), "
                     "%5 kB at most")
                     .arg(m_rssAfterWarmUp)
                     .arg(m_options.warmUp)
                     .arg(m_rssLast)
                     .arg(growth)
                     .arg(m_rssHighest)
              << QStringLiteral("time: %1 s at scale %2 (%3 s of program time)")
                     .arg(m_started.elapsed() / 1000)
                     .arg(m_options.scale)
                     .arg(m_started.elapsed() * m_options.scale / 1000);
        lines << m_failures;
        // A limit of 0 judges no memory: under AddressSanitizer the resident size is its quarantine's.
        const bool memoryFlat = m_options.growthLimitKb == 0 || growth < m_options.growthLimitKb;
        const bool passed = m_checksFailed == 0 && openBoxes() == 0 && memoryFlat && m_blocksDelivered > 0;
        lines << (passed ? QStringLiteral("soak passed") : QStringLiteral("SOAK FAILED"));
        const QString text = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        std::fputs(text.toUtf8().constData(), stdout);
        if (!m_options.report.isEmpty()) {
            QFile out(m_options.report);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                out.write(text.toUtf8());
            }
        }
        return passed ? 0 : 1;
    }

    int fail(const QString& why) {
        std::fprintf(stderr, "SOAK FAILED: %s\n", qPrintable(why));
        for (const QString& line : m_feedLog) {
            std::fputs(qPrintable(QStringLiteral("  feed: ") + line), stderr);
        }
        return 1;
    }

    // Stops the feed; a passed soak ends the program as the operator does, through "&Avsluta".
    void finish(int status) {
        m_status = status;
        m_poll.stop();
        m_operator.stop();
        m_feed.kill();
        m_feed.waitForFinished(5000);
        std::fflush(nullptr);
        if (status == 0) {
            if (auto* avsluta =
                    m_application.mainWindow().findChild<QAction*>(QStringLiteral("mnuAvsluta"))) {
                avsluta->trigger();
            }
            std::fputs("SOAK FAILED: \"&Avsluta\" did not end the program\n", stderr);
            m_status = 1;
        }
        QApplication::exit(m_status);
    }

    Options m_options;
    QTemporaryDir m_folder;
    ScaledClock m_clock;
    Application m_application;
    QProcess m_feed;
    int m_port = 0;
    QStringList m_feedLog;
    QByteArray m_feedErrors;
    QTimer m_poll;
    QTimer m_operator;
    QElapsedTimer m_started;
    qint64 m_lastProgressMs = 0;
    bool m_confirmed = false;
    QString m_lastCaption;
    bool m_dropPending = false;

    int m_lastDelivered = 0;
    int m_blocksDelivered = 0;
    int m_reconnections = 0;
    int m_drops = 0;
    int m_checksPassed = 0;
    int m_checksFailed = 0;
    int m_checksSkipped = 0;
    QStringList m_failures;
    int m_boxesAnswered = 0;
    int m_mostBoxesOpen = 0;
    QSet<QString> m_boxTexts;
    qint64 m_rssAfterWarmUp = 0;
    qint64 m_rssHighest = 0;
    qint64 m_rssLast = 0;
    int m_status = 1;
};

std::optional<Options> parse(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption feed(QStringLiteral("feed"), QStringLiteral("kvalvy-feed to run."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption reconnections(QStringLiteral("reconnections"),
                                           QStringLiteral("Reconnections (200)."), QStringLiteral("N"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Program time per real time (20)."), QStringLiteral("N"));
    const QCommandLineOption interval(QStringLiteral("interval"),
                                      QStringLiteral("Seconds between the feed's blocks (0.05)."),
                                      QStringLiteral("SECONDS"));
    const QCommandLineOption mergeEvery(
        QStringLiteral("merge-every"),
        QStringLiteral("Every Nth block in one arrival with the next (7; 0 never)."), QStringLiteral("N"));
    const QCommandLineOption closeMidLine(
        QStringLiteral("close-mid-line"),
        QStringLiteral("1: each drop comes in the middle of a line (default); 0: after a whole block."),
        QStringLiteral("0|1"));
    const QCommandLineOption firstPiece(
        QStringLiteral("first-piece"),
        QStringLiteral("Bytes of the first piece of a reconnection's first block (4; 0 one piece)."),
        QStringLiteral("N"));
    const QCommandLineOption recordArrivals(QStringLiteral("record-arrivals"),
                                            QStringLiteral("Record the program's arrivals into FILE."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption warmUp(QStringLiteral("warm-up"),
                                    QStringLiteral("Drops before memory counts (20)."), QStringLiteral("N"));
    const QCommandLineOption growth(
        QStringLiteral("growth-limit-kb"),
        QStringLiteral("Resident memory growth allowed after warm-up (1024; 0 not judged)."),
        QStringLiteral("KB"));
    const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("Write the figures here too."),
                                    QStringLiteral("FILE"));
    parser.addOptions({feed, reconnections, scale, interval, mergeEvery, closeMidLine, firstPiece,
                       recordArrivals, warmUp, growth, report});
    parser.addHelpOption();
    parser.process(arguments);
    Options o;
    o.feed = parser.value(feed);
    if (o.feed.isEmpty()) {
        return std::nullopt;
    }
    const auto number = [&parser](const QCommandLineOption& option, int fallback) {
        return parser.isSet(option) ? parser.value(option).toInt() : fallback;
    };
    o.reconnections = number(reconnections, o.reconnections);
    o.scale = number(scale, o.scale);
    o.warmUp = number(warmUp, o.warmUp);
    o.mergeEvery = number(mergeEvery, o.mergeEvery);
    o.closeMidLine = number(closeMidLine, 1) != 0;
    o.firstPiece = number(firstPiece, o.firstPiece);
    o.growthLimitKb = number(growth, int(o.growthLimitKb));
    if (parser.isSet(interval)) {
        o.interval = parser.value(interval);
    }
    o.report = parser.value(report);
    o.recordArrivals = parser.value(recordArrivals);
    return o;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    const std::optional<Options> options = parse(QApplication::arguments());
    if (!options) {
        std::fputs("kvalvy_soak: --feed PATH is needed\n", stderr);
        return 2;
    }
    Soak soak(*options);
    return soak.run();
}
