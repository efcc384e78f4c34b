// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QWidget>

class QLabel;

// The QR code of the spectators' page on the big screen, with the short address below it
// ("Listan i mobilen:" and "192.168.1.20:8080"), so that the hall scans the screen instead of
// photographing it. Its modules grow with the screen: about one hundredth of the screen's height,
// 11 pixels on a 1080-line screen, which a phone's camera reads from 3 m (see modulePixelsFor).
class PhoneCode final : public QWidget {
public:
    explicit PhoneCode(QWidget* parent = nullptr);

    // The address as the status line has it (host and port); empty hides the code.
    void setAddress(const QString& authority);
    [[nodiscard]] const QString& address() const { return m_address; }
    [[nodiscard]] bool hasCode() const;

    // The pixels of one module on a screen of that height. From 3 m a phone camera of about 70°
    // sees some 4.2 m across the 1920 pixels of the frame its reader looks at, 2.2 mm a pixel;
    // readers want 3 of those pixels a module, 6.6 mm. A 55-inch 1080-line screen has pixels of
    // 0.63 mm: 11 pixels a module, a hundredth of the screen's height.
    [[nodiscard]] static int modulePixelsFor(int screenHeight);
    // Draws the code for a screen of that height; its size follows.
    void fitTo(int screenHeight);
    [[nodiscard]] int modulePixels() const { return m_modulePixels; }

private:
    void draw();

    QLabel* m_picture;
    QLabel* m_text;
    QString m_address;
    int m_modulePixels = 0;
};
