// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/phone_code.h"

#include "platform/qr_code.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double ModuleShareOfHeight = 0.01;
constexpr int FewestModulePixels = 3;
const QString Lead = QStringLiteral("Listan i mobilen:");

} // namespace

PhoneCode::PhoneCode(QWidget* parent)
    : QWidget(parent)
    , m_picture(new QLabel(this))
    , m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("phoneCode"));
    m_picture->setObjectName(QStringLiteral("phoneCodePicture"));
    m_text->setObjectName(QStringLiteral("phoneCodeText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_picture->setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    layout->addWidget(m_text);
    hide();
}

void PhoneCode::setAddress(const QString& authority) {
    if (authority == m_address) {
        return;
    }
    m_address = authority;
    draw();
}

bool PhoneCode::hasCode() const {
    return !m_address.isEmpty() && m_picture->pixmap().width() > 0;
}

int PhoneCode::modulePixelsFor(int screenHeight) {
    return std::max(FewestModulePixels, static_cast<int>(std::lround(screenHeight * ModuleShareOfHeight)));
}

void PhoneCode::fitTo(int screenHeight) {
    const int pixels = modulePixelsFor(screenHeight);
    if (pixels != m_modulePixels) {
        m_modulePixels = pixels;
        draw();
    }
}

void PhoneCode::draw() {
    if (m_address.isEmpty() || m_modulePixels == 0) {
        m_picture->clear();
        m_text->clear();
        setAccessibleName(QString());
        return;
    }
    const QString page = QStringLiteral("http://") + m_address + QLatin1Char('/');
    const QImage code = qrCodeImage(QString::fromLatin1(QUrl(page).toEncoded()), m_modulePixels);
    m_picture->setPixmap(QPixmap::fromImage(code));
    m_picture->setFixedSize(code.size());
    m_text->setText(Lead + QLatin1Char('\n') + m_address);
    // Two lines as wide as the code, the address in the quiet zone's own margin.
    QFont font = m_text->font();
    font.setBold(true);
    font.setPixelSize(std::max(10, code.width() / 11));
    m_text->setFont(font);
    m_text->setFixedWidth(code.width());
    setAccessibleName(QStringLiteral("QR-kod för ") + page);
    adjustSize();
}
