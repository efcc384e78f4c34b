// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/number_texts.h"

#include "platform/number_conversion.h"

#include <bit>

namespace {
// More distinct numbers than this are not a squad list's results: start again rather than grow.
constexpr qsizetype MostKept = 4096;
} // namespace

NumberTexts::NumberTexts()
    : m_locale(regionalNumbers()) {
    m_locale.setNumberOptions(QLocale::OmitGroupSeparator);
}

QString NumberTexts::text(double value) const {
    const auto bits = std::bit_cast<quint64>(value);
    if (const auto kept = m_kept.constFind(bits); kept != m_kept.cend()) {
        return *kept;
    }
    if (m_kept.size() >= MostKept) {
        m_kept.clear();
    }
    return *m_kept.insert(bits, m_locale.toString(value, 'g', 15));
}
