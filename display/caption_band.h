// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// The list's caption above its column titles in full screen, where no title bar shows it: the
// competition, the squad and the caption text, as the window's caption has them. One line of
// bold plain text at the list's scale, ending in an ellipsis where the width is too short; the
// whole caption stays the label's accessible name.
class CaptionBand final : public QLabel {
public:
    explicit CaptionBand(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    [[nodiscard]] const QString& caption() const { return m_caption; }

    // The band's height above a list drawn at scale (1 is the layout of the 800 x 600 screen).
    [[nodiscard]] static int heightAt(double scale);
    // Places the band at the top of area, as high as a list at scale needs it.
    void placeAt(const QRect& area, double scale);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();

    QString m_caption;
    // What the line shown was fitted from: the same caption in the same font and room needs no
    // fitting again (every refresh and every status sets the caption and places the band).
    struct Fitted {
        QString caption;
        QFont font;
        int room = -1;
        QString shown;
    };
    Fitted m_fitted;
};
