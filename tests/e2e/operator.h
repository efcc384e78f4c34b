// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

// The program as main builds it, driven as an operator drives it, for the tests that run it
// against kvalvy-feed as a program of its own.

#include "app/application.h"
#include "app/main_window.h"
#include "app/program.h"
#include "fake_platform.h"

#include <QColor>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

// The operator's waits: the splash's 2.5 s, or the feed's first block after its join delay and
// the display's refresh.
constexpr int ScreenWaitMs = 8000;

// A scenario file for the feed, written where the test can hand it over.
class ScenarioFile {
public:
    explicit ScenarioFile(const QByteArray& text)
        : m_path(m_folder.filePath(QStringLiteral("scenario.txt"))) {
        QFile file(m_path);
        m_written = m_folder.isValid() && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    [[nodiscard]] bool written() const { return m_written; }
    [[nodiscard]] QStringList options() const { return {QStringLiteral("--file"), m_path}; }

private:
    QTemporaryDir m_folder;
    QString m_path;
    bool m_written = false;
};

// The whole program, its message boxes recorded and its end only noted, and what the operator
// sees of it.
class Operator {
public:
    Operator()
        : mainCaptions{main().mainCaption()} {
        // On screen a maximised display's caption follows the program's own: only the latter is kept.
        QObject::connect(&main(), &QWidget::windowTitleChanged, &main(), [this] {
            if (mainCaptions.isEmpty() || mainCaptions.last() != main().mainCaption()) {
                mainCaptions.append(main().mainCaption());
            }
        });
    }

    // Start-up, then the settings window that the main window opens on its first activation.
    void startUp() {
        application.start();
        QTRY_VERIFY_WITH_TIMEOUT(settings() != nullptr && settings()->isVisible(), ScreenWaitMs);
    }

    // The operator fills in the server and presses "&Anslut"; the click returns once the
    // connect has ended.
    void confirmSettings(int port) {
        auto* server = settings()->findChild<QLineEdit*>(QStringLiteral("txtRemoteDatornamn"));
        auto* anslut = settings()->findChild<QPushButton*>(QStringLiteral("cmdAnslut"));
        QVERIFY(server != nullptr && anslut != nullptr);
        server->setText(QStringLiteral("127.0.0.1"));
        application.program().link().connection().setServerPort(port);
        QTest::mouseClick(anslut, Qt::LeftButton);
    }

    [[nodiscard]] MainWindow& main() { return application.mainWindow(); }
    [[nodiscard]] QWidget* settings() {
        return main().findChild<QWidget*>(QStringLiteral("frmInställningar"));
    }
    [[nodiscard]] QMdiSubWindow* display() {
        return main().findChild<QMdiSubWindow*>(QStringLiteral("frmÅskådarbild"));
    }
    [[nodiscard]] QString displayCaption() {
        QMdiSubWindow* window = display();
        return window != nullptr ? window->windowTitle() : QString();
    }
    [[nodiscard]] QTableView* grid() {
        QMdiSubWindow* window = display();
        return window != nullptr ? window->findChild<QTableView*>(QStringLiteral("vbagrVisa")) : nullptr;
    }
    [[nodiscard]] int rows() {
        QTableView* view = grid();
        return view != nullptr ? view->model()->rowCount() : 0;
    }
    [[nodiscard]] QVariant cell(int row, int column, int role) {
        QTableView* view = grid();
        if (view == nullptr || row >= view->model()->rowCount() || column >= view->model()->columnCount()) {
            return {};
        }
        return view->model()->data(view->model()->index(row, column), role);
    }
    [[nodiscard]] QString text(int row, int column) { return cell(row, column, Qt::DisplayRole).toString(); }
    [[nodiscard]] QColor colour(int row, int column) {
        return cell(row, column, Qt::ForegroundRole).value<QColor>();
    }

    RecordingDialogs dialogs;
    RecordingEnd end;
    Application application{Application::StandIns{&dialogs, &end}};
    // Every caption that the program gave the main window, in order.
    QStringList mainCaptions;
};

// The feed up and listening, the program started and connected to it.
#define CONNECT_TO_FEED(feed, person)                                                                        \
    do {                                                                                                     \
        QVERIFY2((feed).port() != 0, qPrintable((feed).failure()));                                          \
        (person).startUp();                                                                                  \
        if (QTest::currentTestFailed()) {                                                                    \
            return;                                                                                          \
        }                                                                                                    \
        (person).confirmSettings((feed).port());                                                             \
        if (QTest::currentTestFailed()) {                                                                    \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
