// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// Shows the squad list as spectators see it, without a results server: a frame of 800 x 600
// pixels (or as given) holding the display window maximised, fed one block, a sample or a file;
// with --update a sample is followed 2 s later by an update in place that changes a few lanes.
//
//   kvalvy-display-preview [sport|nat|mix|FILE] [--size 10|12] [--page SECONDS] [--frame WxH]
//                          [--update]

#include "app/preview/sample_blocks.h"
#include "app/program.h"
#include "display/page_turning.h"
#include "display/spectator_display.h"
#include "display/spectator_window.h"
#include "link/reconnect.h"
#include "platform/grid_view.h"
#include "platform/qt_tcp_peer.h"
#include "platform/real_platform.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace {

// The program's frame as far as the display needs it: menus as the program has them, and the
// display window maximised inside.
class PreviewFrame final : public QMainWindow {
public:
    explicit PreviewFrame(Program& program)
        : m_area(new QMdiArea(this))
        , m_display(new SpectatorWindow(program.display())) {
        setWindowTitle(modAutoanslutningTCP::normalCaption());
        m_area->setBackground(palette().brush(QPalette::Dark));
        setCentralWidget(m_area);
        menuBar()->addMenu(QStringLiteral("&Arkiv"));
        menuBar()->addMenu(QStringLiteral("&Hjälp"));
        m_area->addSubWindow(m_display);
        // The page timer turns this window's pages, as the program's frame has it turn the loaded display's.
        program.display().tmrFlyttaScrollbar().onTick = [&program, this] {
            if (m_display) {
                scrollToNextPage(program.display().state(),
                         program.display().paging(program.settings().state().intTeckenStorlek),
                         m_display->grid());
            }
        };
    }

    [[nodiscard]] SpectatorWindow* display() const { return m_display; }

private:
    QMdiArea* m_area;
    QPointer<SpectatorWindow> m_display;
};

struct Options {
    QString block = QStringLiteral("sport");
    int size = 12;
    int pageSeconds = 30;
    QSize frame{800, 600};
    bool update = false;
};

Options readOptions(const QStringList& arguments) {
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QStringLiteral("--size") && i + 1 < arguments.size()) {
            options.size = arguments.at(++i).toInt();
        } else if (argument == QStringLiteral("--page") && i + 1 < arguments.size()) {
            options.pageSeconds = arguments.at(++i).toInt();
        } else if (argument == QStringLiteral("--frame") && i + 1 < arguments.size()) {
            const QStringList size = arguments.at(++i).split(QLatin1Char('x'));
            if (size.size() == 2) {
                options.frame = QSize(size.at(0).toInt(), size.at(1).toInt());
            }
        } else if (argument == QStringLiteral("--update")) {
            options.update = true;
        } else {
            options.block = argument;
        }
    }
    return options;
}

QByteArray blockBytes(const QString& block) {
    if (block == QStringLiteral("sport") || block == QStringLiteral("nat") ||
        block == QStringLiteral("mix")) {
        return sampleBlock(block);
    }
    QFile file(block);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(block));
        return {};
    }
    return file.readAll();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    const Options options = readOptions(QApplication::arguments());
    const QByteArray block = blockBytes(options.block);
    if (block.isEmpty()) {
        return 1;
    }

    RealPlatform real;
    Platform& platform = real.platform;
    QtTcpPeer tcpPeer;
    Program program(platform, tcpPeer, {QApplication::applicationName(), QApplication::applicationDirPath()});
    program.appState().strAppTitel = program.identity().title;
    program.appState().strIkonMapp = program.identity().programFolder + QStringLiteral("/Grafik/Ikoner");
    program.settings().state().intTeckenStorlek = static_cast<qint16>(options.size);
    program.settings().state().lngBytIntervall = options.pageSeconds * 1000;
    // As a confirmation of the settings leaves it: new columns at the first refresh.
    program.display().rebuildAtNextRefresh();

    PreviewFrame frame(program);
    frame.setGeometry(QRect(QPoint(0, 0), options.frame));
    frame.show();
    frame.display()->show();

    // As reception hands a block over: the refresh runs 500 ms later.
    program.link().reception().receive(block, real.clock.now());
    frame.display()->logic().blockReady();
    if (options.update) {
        QTimer::singleShot(2000, &frame, [&program, &frame, &options, &real] {
            program.link().reception().receive(sampleUpdate(options.block), real.clock.now());
            frame.display()->logic().blockReady();
        });
    }
    return QApplication::exec();
}
