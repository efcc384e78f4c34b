// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/about_window.h"

#include "app/plain_label.h"
#include "app/program.h"
#include "app/version.h"
#include "platform/dialogs.h"
#include "platform/picture_files.h"
#include "platform/twips_rect.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// The design's MS Sans Serif is not found everywhere: the application's face at the design's
// sizes stands in for it, so that the texts fit the places the design gives them.
constexpr double DesignPoints = 8.0;
constexpr double TitlePoints = 12.0;

QFont designFont(double points, bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place) {
    QLabel* label = plainLabel(parent, name, place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colours);
    return label;
}

// A line drawn as a filled strip: from (left, top) to the right edge, height pixels thick.
QFrame* makeLine(QWidget* parent, const QString& name, const QPoint& from, int toXTwips, int height,
                 const QColor& colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setGeometry(from.x(), from.y(), twips::toPixels(toXTwips) - from.x() + 1, height);
    QPalette colours = line->palette();
    colours.setColor(QPalette::Window, colour);
    line->setPalette(colours);
    line->setAutoFillBackground(true);
    return line;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                        const QString& toolTip) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

const QString frmOm::Description = QStringLiteral(
    "Programmet är en del i Kvalnet för att visa en åskådar bild på en nätverkad dator via TCP.");
const QString frmOm::Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

frmOm::frmOm(Program& program, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint)
    , m_program(program)
    , m_mainWindow(mainWindow) {
    setObjectName(QStringLiteral("frmOm"));
    setModal(true);
    setFixedSize(twips::toPixels(5730), twips::toPixels(3555));
    setFont(designFont(DesignPoints, false));

    picIcon = makeLabel(this, QStringLiteral("picIcon"), twipsRect(240, 240, 540, 540));
    lblTitle = makeLabel(this, QStringLiteral("lblTitle"), twipsRect(1050, 240, 3885, 480));
    lblTitle->setFont(designFont(TitlePoints, true));
    lblVersion = makeLabel(this, QStringLiteral("lblVersion"), twipsRect(1050, 780, 3885, 225));
    lblDescription = makeLabel(this, QStringLiteral("lblDescription"), twipsRect(1050, 1125, 3885, 1170));
    lblDescription->setWordWrap(true);
    lblDescription->setText(Description);
    Line1_1 = makeLine(this, QStringLiteral("Line1_1"), twipsPoint(90, 2445), 5654, 1, QColor(128, 128, 128));
    Line1_0 = makeLine(this, QStringLiteral("Line1_0"), twipsPoint(105, 2460), 5654, 2, Qt::white);
    lblDisclaimer = makeLabel(this, QStringLiteral("lblDisclaimer"), twipsRect(255, 2625, 3870, 825));
    lblDisclaimer->setWordWrap(true);

    cmdOK = makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), twipsRect(4245, 2625, 1260, 345),
                       QStringLiteral("Stäng detta fönster."));
    // Enter presses it; Esc closes the dialog as it does.
    cmdOK->setDefault(true);
    cmdSysInfo = makeButton(this, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."),
                            twipsRect(4260, 3075, 1245, 345),
                            QStringLiteral("Visar en massa system information om din dator."));
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmOm::StartSysInfo);
}

QString frmOm::caption(const QString& title) {
    return QStringLiteral("Om ") + title;
}

void frmOm::Load() {
    if (m_mainWindow != nullptr) {
        move(m_mainWindow->frameGeometry().topLeft() + twipsPoint(90, 660));
    }
    const QString& title = m_program.appState().strAppTitel;
    setWindowTitle(caption(title));
    lblVersion->setText(version::versionText());
    lblTitle->setText(title);
    const QString& icons = m_program.appState().strIkonMapp;
    setWindowIcon(loadIcon(icons + QStringLiteral("/Om.ico")));
    const QPixmap picture = largestIconImage(icons + QStringLiteral("/KvalvyOm.ico"));
    if (!picture.isNull()) {
        // The picture box sizes itself to its picture.
        picIcon->setPixmap(picture);
        picIcon->resize(picture.size());
    }
}

void frmOm::StartSysInfo() {
    if (!sysinfo::StartSysInfo(registry(), start)) {
        m_program.platform().dialogs.messageBox(Unavailable, m_program.appState().strAppTitel, MsgIcon::None);
    }
}
