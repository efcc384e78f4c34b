// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Finds the font in which a text takes no more than a given room, narrowing it as little as
// needed. A list shows the same few numbers in the same few fonts over and over, so each answer
// is kept: a text is measured once per font and room, not at every write.
class TextFitting {
public:
    // Narrower than this a text is no longer easy to read from the stands; it is cut instead.
    static constexpr int NarrowestStretch = 66;

    // None when the text fits as it is; otherwise the font at the widest stretch that fits, or
    // at the narrowest stretch when none does.
    [[nodiscard]] std::optional<QFont> fitted(const QFont& font, const QString& text, int room);

private:
    struct Key {
        QString text;
        int room;
        bool operator==(const Key& other) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.room); }
    };
    // The answers for one font. A list has two or three fonts, copies of the same few: looking
    // one up by comparison is quicker than hashing a font.
    struct FontAnswers {
        QFont font;
        QHash<Key, std::optional<QFont>> answers;
    };

    [[nodiscard]] static std::optional<QFont> measure(const QFont& font, const QString& text, int room);

    // More answers than this are not a squad list's numbers: start again rather than grow.
    static constexpr qsizetype MostKept = 4096;
    std::vector<FontAnswers> m_kept;
    qsizetype m_keptCount = 0;
};
