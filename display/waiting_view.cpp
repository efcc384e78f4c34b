// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/waiting_view.h"

#include "display/status_line.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Heights of the texts as parts of the view's height, and the smallest that stays readable.
constexpr double TitleShare = 1.0 / 9;
constexpr double DetailShare = 1.0 / 28;
constexpr int SmallestPixels = 12;

QLabel* makeLabel(QWidget* parent, const QString& name, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

void setPixelHeight(QLabel& label, int pixels) {
    QFont font = label.font();
    font.setPixelSize(std::max(SmallestPixels, pixels));
    label.setFont(font);
}

} // namespace

WaitingView::WaitingView(QWidget* parent)
    : QWidget(parent)
    , m_title(makeLabel(this, QStringLiteral("waitingTitle"), true))
    , m_detail(makeLabel(this, QStringLiteral("waitingDetail"), false)) {
    setObjectName(QStringLiteral("waitingView"));
    // The list's own background and text colours.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Text));
    setPalette(colours);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(m_title);
    layout->addWidget(m_detail);
    layout->addStretch(3);
}

void WaitingView::setScreen(const WaitingScreen& screen) {
    m_title->setText(screen.title);
    m_detail->setText(screen.detail);
}

QString WaitingView::title() const {
    return m_title->text();
}

QString WaitingView::detail() const {
    return m_detail->text();
}

void WaitingView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setPixelHeight(*m_title, static_cast<int>(height() * TitleShare));
    setPixelHeight(*m_detail, static_cast<int>(height() * DetailShare));
}
