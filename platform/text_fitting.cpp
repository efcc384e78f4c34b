// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/text_fitting.h"

#include <QFontMetricsF>

#include <algorithm>

std::optional<QFont> TextFitting::fitted(const QFont& font, const QString& text, int room) {
    auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const FontAnswers& f) { return f.font == font; });
    if (kept != m_kept.end()) {
        if (const auto answer = kept->answers.constFind(Key{text, room}); answer != kept->answers.cend()) {
            return *answer;
        }
    }
    if (m_keptCount >= MostKept) {
        m_kept.clear();
        m_keptCount = 0;
        kept = m_kept.end();
    }
    if (kept == m_kept.end()) {
        kept = m_kept.insert(m_kept.end(), FontAnswers{font, {}});
    }
    auto answer = measure(font, text, room);
    kept->answers.insert(Key{text, room}, answer);
    ++m_keptCount;
    return answer;
}

std::optional<QFont> TextFitting::measure(const QFont& font, const QString& text, int room) {
    // Half a pixel to spare: the view lays the text out in fractions of a pixel.
    const qreal target = room - 0.5;
    const qreal needed = QFontMetricsF(font).horizontalAdvance(text);
    if (needed <= target || needed <= 0.0) {
        return std::nullopt;
    }
    QFont narrower = font;
    auto fitsAt = [&](int stretch) {
        narrower.setStretch(stretch);
        return QFontMetricsF(narrower).horizontalAdvance(text) <= target;
    };
    // A text grows with its stretch, so the widest stretch that fits lies between the narrowest
    // and the share of the width that the room allows: halve that span until it is found.
    int fits = NarrowestStretch;
    int tooWide = std::max(NarrowestStretch, static_cast<int>(100.0 * target / needed));
    if (fitsAt(tooWide)) {
        return narrower;
    }
    if (!fitsAt(fits)) {
        return narrower;
    }
    while (tooWide - fits > 1) {
        const int middle = (fits + tooWide) / 2;
        if (fitsAt(middle)) {
            fits = middle;
        } else {
            tooWide = middle;
        }
    }
    narrower.setStretch(fits);
    return narrower;
}
