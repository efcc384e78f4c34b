// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/program_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// The style the program runs with draws as Fusion: the icons it reads itself are Fusion's own,
// pixel for pixel, and windows made with it look the same.
class TestProgramStyle : public QObject {
    Q_OBJECT

private slots:
    void iconsAreFusionsOwn_data();
    void iconsAreFusionsOwn();
    void windowsLookAsInFusion();
};

namespace {

QString differenceIn(const QIcon& ours, const QIcon& fusions) {
    if (ours.availableSizes() != fusions.availableSizes()) {
        return QStringLiteral("sizes differ");
    }
    for (const QSize& size : fusions.availableSizes()) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            if (ours.pixmap(size, mode).toImage() != fusions.pixmap(size, mode).toImage()) {
                return QStringLiteral("%1 x %2, mode %3").arg(size.width()).arg(size.height()).arg(mode);
            }
        }
    }
    return {};
}

} // namespace

void TestProgramStyle::iconsAreFusionsOwn_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("rightToLeft");
    for (const ProgramStyle::FileIcon& icon : ProgramStyle::FileIcons) {
        for (const bool rightToLeft : {false, true}) {
            QTest::addRow("%d %s", static_cast<int>(icon.which),
                          rightToLeft ? "right to left" : "left to right")
                << static_cast<int>(icon.which) << rightToLeft;
        }
    }
    // One that Fusion draws itself, passed through.
    QTest::addRow("close button") << static_cast<int>(QStyle::SP_TitleBarCloseButton) << false;
}

void TestProgramStyle::iconsAreFusionsOwn() {
    QFETCH(int, which);
    QFETCH(bool, rightToLeft);
    ProgramStyle ours(QStringLiteral("Fusion"));
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption option;
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const auto pixmap = static_cast<QStyle::StandardPixmap>(which);
    const QIcon icon = ours.standardIcon(pixmap, &option);
    QVERIFY(!icon.isNull());
    const QString difference = differenceIn(icon, fusion->standardIcon(pixmap, &option));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestProgramStyle::windowsLookAsInFusion() {
    // A frame with a menu bar too narrow for its menus (the extension arrow shows) and a child
    // window with the settings window's kinds of controls.
    QMainWindow frame;
    for (const QString& title :
         {QStringLiteral("&Arkiv"), QStringLiteral("&Hjälp"), QStringLiteral("&Mer")}) {
        frame.menuBar()->addMenu(title)->addAction(QStringLiteral("Kommando"));
    }
    auto* area = new QMdiArea;
    frame.setCentralWidget(area);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    auto* box = new QGroupBox(QStringLiteral("Teckenstorlek"));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QRadioButton(QStringLiteral("10 (Då får det plats 25 banor.)")));
    boxLayout->addWidget(new QRadioButton(QStringLiteral("12 (Då får det plats 21 banor.)")));
    layout->addWidget(box);
    layout->addWidget(new QLineEdit(QStringLiteral("127.0.0.1")));
    layout->addWidget(new QCheckBox(QStringLiteral("Webbvy")));
    layout->addWidget(new QPushButton(QStringLiteral("&Anslut")));
    area->addSubWindow(form)->setWindowTitle(QStringLiteral("Inställningar"));
    frame.resize(160, 240);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage inFusion = frame.grab().toImage();
    QApplication::setStyle(new ProgramStyle(QStringLiteral("Fusion")));
    const QImage inOurs = frame.grab().toImage();
    QCOMPARE(inOurs.size(), inFusion.size());
    QVERIFY(inOurs == inFusion);
}

QTEST_MAIN(TestProgramStyle)
#include "test_program_style.moc"
