// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/about_window.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "app/version.h"
#include "fake_platform.h"
#include "stand_in_tcp_peer.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

// The program folder as the build lays it out, with the pictures and icons.
const QString ResourceFolder = QStringLiteral(KVALVY_RESOURCE_FOLDER);

struct AboutFixture {
    explicit AboutFixture(const QString& programFolder = ResourceFolder)
        : program(fake.platform, peer, {QStringLiteral("Kvalvy"), programFolder}) {
        program.appState().strAppTitel = QStringLiteral("Kvalvy");
        program.appState().strIkonMapp = programFolder + QStringLiteral("/Grafik/Ikoner");
        mainWindow.move(100, 50);
        mainWindow.resize(600, 400);
    }
    FakePlatform fake;
    StandInTcpPeer peer;
    Program program;
    QWidget mainWindow;
};

QString labelText(const QWidget& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Lets a window that closed itself go; true when it is gone.
bool isGone(const QPointer<QWidget>& window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

// An executable file of the given name in folder, as a system-information program found there.
bool placeTool(const QTemporaryDir& folder, const QString& name) {
    QFile tool(folder.filePath(name));
    return tool.open(QIODevice::WriteOnly) && tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
}

// The about window looks for its tool in folder alone.
void searchOnly(frmOm& about, const QTemporaryDir& folder) {
    about.registry = [&folder] {
        return sysinfo::systemInformationRegistry(sysinfo::knownSystemInformationTools(), {folder.path()});
    };
}

} // namespace

class TestSplashAbout : public QObject {
    Q_OBJECT

private slots:
    void versionText_data();
    void versionText();
    void splashShowsVersionAndPictures();
    void splashOpensWithoutItsPictures();
    void splashClosesOnACharacterKey_data();
    void splashClosesOnACharacterKey();
    void splashClosesOnAClickOnItsFrame_data();
    void splashClosesOnAClickOnItsFrame();
    void aboutShowsTitleVersionAndDescription();
    void aboutOpensWithoutItsIcons();
    void aboutCloses_data();
    void aboutCloses();
    void sysInfoMissingGivesTheMessage_data();
    void sysInfoMissingGivesTheMessage();
    void sysInfoStartsTheToolFound();
};

void TestSplashAbout::versionText_data() {
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the program's own")
        << version::Major << version::Minor << version::Revision << "Version 1.0 Build 10";
    QTest::newRow("no leading zeros") << 2 << 5 << 7 << "Version 2.5 Build 7";
    QTest::newRow("several digits") << 12 << 34 << 1020 << "Version 12.34 Build 1020";
}

void TestSplashAbout::versionText() {
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, expected);
    QCOMPARE(version::versionText(major, minor, revision), expected);
}

void TestSplashAbout::splashShowsVersionAndPictures() {
    frmSplash splash(ResourceFolder);
    splash.Load();
    QCOMPARE(labelText(splash, "lblVersion"), QStringLiteral("Version 1.0 Build 10"));
    QCOMPARE(labelText(splash, "Label1"), frmSplash::Label1Text);
    QCOMPARE(splash.size(), QSize(4905 / 15, 3990 / 15));
    // Found in "Grafik/bilder" although the program names the folder "grafik/bilder".
    for (const char* name : {"imgRubrik", "imgOS", "imgProjektor"}) {
        const auto* picture = splash.findChild<QLabel*>(QString::fromLatin1(name));
        QVERIFY2(picture != nullptr && !picture->pixmap().isNull(), name);
    }
    // The pictures, the version and the line stay inside the frame.
    const auto* frame = splash.findChild<QFrame*>(QStringLiteral("Frame1"));
    for (const QLabel* control : frame->findChildren<QLabel*>()) {
        QVERIFY2(frame->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
}

void TestSplashAbout::splashOpensWithoutItsPictures() {
    QTemporaryDir empty;
    frmSplash splash(empty.path());
    splash.Load();
    splash.show();
    QVERIFY(splash.isVisible());
    QCOMPARE(labelText(splash, "lblVersion"), QStringLiteral("Version 1.0 Build 10"));
    QVERIFY(splash.findChild<QLabel*>(QStringLiteral("imgRubrik"))->pixmap().isNull());
}

void TestSplashAbout::splashClosesOnACharacterKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a letter") << int(Qt::Key_K) << "k" << true;
    QTest::newRow("a digit") << int(Qt::Key_5) << "5" << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << "\x1b" << true;
    QTest::newRow("space") << int(Qt::Key_Space) << " " << true;
    QTest::newRow("an arrow key: stays") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("a function key: stays") << int(Qt::Key_F5) << "" << false;
    QTest::newRow("Shift alone: stays") << int(Qt::Key_Shift) << "" << false;
}

void TestSplashAbout::splashClosesOnACharacterKey() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, closes);
    QPointer<QWidget> splash = new frmSplash(ResourceFolder);
    static_cast<frmSplash*>(splash.data())->Load();
    splash->show();

    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(splash, &press);

    QCOMPARE(isGone(splash), closes);
    delete splash;
}

void TestSplashAbout::splashClosesOnAClickOnItsFrame_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("closes");
    QTest::newRow("the frame") << "Frame1" << true;
    QTest::newRow("the logo inside it: stays") << "imgRubrik" << false;
    QTest::newRow("the line of text inside it: stays") << "Label1" << false;
    QTest::newRow("the version inside it: stays") << "lblVersion" << false;
}

void TestSplashAbout::splashClosesOnAClickOnItsFrame() {
    QFETCH(QString, control);
    QFETCH(bool, closes);
    QPointer<QWidget> splash = new frmSplash(ResourceFolder);
    static_cast<frmSplash*>(splash.data())->Load();
    splash->show();
    auto* target = splash->findChild<QWidget*>(control);
    QVERIFY(target != nullptr);

    // A corner of the frame that no control covers, or the middle of the control.
    const QPoint where = control == QStringLiteral("Frame1") ? QPoint(4, 4) : target->rect().center();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, where);

    QCOMPARE(isGone(splash), closes);
    delete splash;
}

void TestSplashAbout::aboutShowsTitleVersionAndDescription() {
    AboutFixture f;
    frmOm about(f.program, &f.mainWindow);
    about.Load();

    QCOMPARE(about.windowTitle(), QStringLiteral("Om Kvalvy"));
    const QStringList labels{labelText(about, "lblTitle"), labelText(about, "lblVersion"),
                             labelText(about, "lblDescription"), labelText(about, "lblDisclaimer")};
    const QStringList expected{
        QStringLiteral("Kvalvy"), QStringLiteral("Version 1.0 Build 10"),
        QStringLiteral(
            "Programmet är en del i Kvalnet för att visa en åskådar bild på en nätverkad dator via TCP."),
        QString()};
    QCOMPARE(labels, expected);
    for (QLabel* label : about.findChildren<QLabel*>()) {
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    const auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    const auto* sysInfo = about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->toolTip(), QStringLiteral("Stäng detta fönster."));
    QVERIFY(ok->isDefault());
    QCOMPARE(sysInfo->text(), QStringLiteral("&System Info..."));
    QCOMPARE(sysInfo->toolTip(), QStringLiteral("Visar en massa system information om din dator."));

    // 660 twips below and 90 to the right of the main window's top left corner.
    QCOMPARE(about.frameGeometry().topLeft(),
             f.mainWindow.frameGeometry().topLeft() + QPoint(90 / 15, 660 / 15));
    QVERIFY(!about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
    QVERIFY(!about.windowIcon().isNull());
}

void TestSplashAbout::aboutOpensWithoutItsIcons() {
    QTemporaryDir empty;
    AboutFixture f(empty.path());
    frmOm about(f.program, &f.mainWindow);
    about.Load();
    about.show();
    QVERIFY(about.isVisible());
    QCOMPARE(about.windowTitle(), QStringLiteral("Om Kvalvy"));
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
}

void TestSplashAbout::aboutCloses_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter presses OK") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("a click on OK") << 0;
}

void TestSplashAbout::aboutCloses() {
    QFETCH(int, key);
    AboutFixture f;
    frmOm about(f.program, &f.mainWindow);
    about.Load();
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    if (key == 0) {
        QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    } else {
        QTest::keyClick(&about, Qt::Key(key));
    }
    QVERIFY(!about.isVisible());
    QCOMPARE(f.fake.dialogs.shown.size(), 0);
}

void TestSplashAbout::sysInfoMissingGivesTheMessage_data() {
    QTest::addColumn<bool>("toolOnPath");
    QTest::addColumn<bool>("startWorks");
    QTest::newRow("no tool on the search path") << false << true;
    QTest::newRow("the tool found does not start") << true << false;
}

void TestSplashAbout::sysInfoMissingGivesTheMessage() {
    QFETCH(bool, toolOnPath);
    QFETCH(bool, startWorks);
    QTemporaryDir searchPath;
    if (toolOnPath) {
        QVERIFY(placeTool(searchPath, QStringLiteral("hardinfo")));
    }
    AboutFixture f;
    frmOm about(f.program, &f.mainWindow);
    searchOnly(about, searchPath);
    int starts = 0;
    about.start = [&](const QString&, const QStringList&) {
        ++starts;
        return startWorks;
    };
    about.Load();
    about.show();

    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);

    const ShownMessage unavailable{QStringLiteral("System Information Is Unavailable At This Time"),
                                   QStringLiteral("Kvalvy"), MsgIcon::None};
    QCOMPARE(f.fake.dialogs.shown, QList<ShownMessage>{unavailable});
    QCOMPARE(starts, toolOnPath ? 1 : 0);
    QVERIFY(about.isVisible());
}

void TestSplashAbout::sysInfoStartsTheToolFound() {
    QTemporaryDir searchPath;
    QVERIFY(placeTool(searchPath, QStringLiteral("kinfocenter")));
    AboutFixture f;
    frmOm about(f.program, &f.mainWindow);
    searchOnly(about, searchPath);
    QStringList started;
    about.start = [&](const QString& program, const QStringList&) {
        started.append(program);
        return true;
    };

    about.StartSysInfo();

    QCOMPARE(started, QStringList{searchPath.filePath(QStringLiteral("kinfocenter"))});
    QCOMPARE(f.fake.dialogs.shown.size(), 0);
}

QTEST_MAIN(TestSplashAbout)
#include "test_splash_about.moc"
