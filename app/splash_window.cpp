// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/splash_window.h"

#include "app/plain_label.h"
#include "app/version.h"
#include "platform/picture_files.h"
#include "platform/twips_rect.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace {

const QColor BackColour(212, 208, 200);
// The right edge of the version text, in twips from the frame's left: the label sizes itself to
// its text and keeps its right edge where it was designed.
constexpr int VersionRightTwips = 3240 + 810;

QFont splashFont(bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QRect& place) {
    QLabel* label = plainLabel(parent, name, place);
    // Clicks on the pictures and labels stay with them; only the frame's own area closes.
    label->setAttribute(Qt::WA_NoMousePropagation);
    return label;
}

// A picture control that takes the size of its picture, as long as there is one.
void showPicture(QLabel* control, const QPixmap& picture) {
    if (picture.isNull()) {
        return;
    }
    control->setPixmap(picture);
    control->resize(picture.size());
}

} // namespace

const QString frmSplash::Label1Text = QStringLiteral("Åskådarbild för Kvalnet");

frmSplash::frmSplash(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_programFolder(programFolder)
    , Frame1(new QFrame(this)) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips::toPixels(4905), twips::toPixels(3990));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, BackColour);
    setPalette(colours);
    setAutoFillBackground(true);
    // It takes the keys itself: none of its controls takes the focus.
    setFocusPolicy(Qt::StrongFocus);

    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 60, 4680, 3795));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    Frame1->installEventFilter(this);

    imgRubrik = makeLabel(Frame1, QStringLiteral("imgRubrik"), twipsRect(360, 540, 3915, 1065));
    lblVersion = makeLabel(Frame1, QStringLiteral("lblVersion"), twipsRect(3240, 360, 810, 240));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->setFont(splashFont(true));
    imgOS = makeLabel(Frame1, QStringLiteral("imgOS"), twipsRect(1080, 1440, 3000, 420));
    imgProjektor = makeLabel(Frame1, QStringLiteral("imgProjektor"), twipsRect(480, 1920, 3735, 1725));
    imgProjektor->setScaledContents(true);
    Label1 = makeLabel(Frame1, QStringLiteral("Label1"), twipsRect(1800, 3480, 2775, 255));
    Label1->setFont(splashFont(false));
    Label1->setText(Label1Text);
}

void frmSplash::Load() {
    lblVersion->setText(version::versionText());
    placeVersion();
    const QString pictures = m_programFolder + QStringLiteral("/grafik/bilder/");
    showPicture(imgOS, loadPicture(pictures + QStringLiteral("OS.gif")));
    showPicture(imgRubrik, loadPicture(pictures + QStringLiteral("Logo.gif")));
    // This one is stretched to its control's size.
    imgProjektor->setPixmap(loadPicture(pictures + QStringLiteral("Projector.gif")));
}

void frmSplash::placeVersion() {
    const int width = lblVersion->sizeHint().width();
    const int right = twips::toPixels(VersionRightTwips);
    lblVersion->setGeometry(right - width, lblVersion->y(), width, lblVersion->sizeHint().height());
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    // A character key, Enter, Esc and Backspace among them; not the arrows, function keys or
    // modifiers alone.
    if (!event->text().isEmpty()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && Frame1->rect().contains(mouse->position().toPoint())) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
