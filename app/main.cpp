// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/application.h"
#include "app/command_line.h"
#include "app/kiosk_check.h"
#include "app/program_style.h"
#include "app/qt_translations.h"
#include "platform/program_end.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

void printTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// The arguments as QCoreApplication would give them, read before there is one: --help,
// --version and a wrong option are answered without a display.
QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// Without a display the toolkit cannot make its application object and aborts the process. Until
// the object stands, a fatal message of the toolkit ends the program with a word of what is
// missing and a status of its own instead.
QtMessageHandler toolkitHandler = nullptr;

void noDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (toolkitHandler != nullptr) {
            toolkitHandler(type, context, message);
        }
        return;
    }
    printTo(stderr, QStringLiteral("kvalvy: no display to show the list on (is DISPLAY or WAYLAND_DISPLAY "
                                   "set, and may this user open it?)\n%1\n")
                        .arg(message));
    std::_Exit(static_cast<int>(ExitStatus::NoDisplay));
}

} // namespace

int main(int argc, char* argv[]) {
    const CommandLineResult parsed = parseCommandLine(argumentsOf(argc, argv));
    switch (parsed.outcome) {
    case CommandLineResult::Outcome::Help:
    case CommandLineResult::Outcome::Version:
        printTo(stdout, parsed.text + QLatin1Char('\n'));
        return static_cast<int>(ExitStatus::Ended);
    case CommandLineResult::Outcome::Error:
        printTo(stderr, QStringLiteral("kvalvy: %1\nkvalvy --help lists the options.\n").arg(parsed.text));
        return static_cast<int>(ExitStatus::WrongOption);
    case CommandLineResult::Outcome::KioskCheck: {
        // Reads and asks, with no window: it runs where there is no display too (over ssh).
        QCoreApplication checking(argc, argv);
        const KioskCheck check = checkKiosk(parsed.options, askSystemd());
        printTo(stdout, check.lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return static_cast<int>(check.ready ? ExitStatus::Ended : ExitStatus::KioskNotReady);
    }
    case CommandLineResult::Outcome::Run:
        break;
    }

    // Made before any window, so that a file that cannot be written is said at once.
    std::unique_ptr<QFile> recording;
    if (parsed.options.recordArrivals) {
        recording = std::make_unique<QFile>(*parsed.options.recordArrivals);
        if (!recording->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            printTo(stderr, QStringLiteral("kvalvy: --record-arrivals: cannot write %1: %2\n")
                                .arg(*parsed.options.recordArrivals, recording->errorString()));
            return static_cast<int>(ExitStatus::WrongOption);
        }
    }

    toolkitHandler = qInstallMessageHandler(noDisplayHandler);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(toolkitHandler);
    // Before the first window: the style that its menu bar and controls are made with.
    if (ProgramStyle* style = ProgramStyle::overApplicationStyle()) {
        QApplication::setStyle(style);
    }
    QApplication::setApplicationName(QStringLiteral("Kvalvy"));
    QApplication::setApplicationVersion(programVersion());
    loadQtTranslations(qtApplication);

    Application application;
    if (recording) {
        application.program().link().arrivals().start(std::move(recording));
    }
    application.program().link().connection().setServerPort(parsed.options.port);
    application.mainWindow().setStartOptions(parsed.options);
    web::WebServer& webServer = application.program().webView().server();
    webServer.setPublicCaching(parsed.options.webPublic);
    webServer.setTrustedProxy(parsed.options.webProxy);
    if (!parsed.options.publishDir.isEmpty()) {
        (void)webServer.setMirrorFolder(parsed.options.publishDir);
    }
    application.program().useWebOptions(parsed.options.webPort, parsed.options.webBind);
    application.start();
    return QApplication::exec();
}
