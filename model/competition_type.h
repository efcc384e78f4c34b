// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>

// The competition types as the server writes them in field 1 of a header line, and a Mix list in
// field 4 of each lane line: compared to the letter, as texts and as received bytes alike.
namespace competitionType {

inline constexpr QLatin1StringView Sport{"Sport"};
inline constexpr QLatin1StringView Nat{"Nat"};
inline constexpr QLatin1StringView Mix{"Mix"};

[[nodiscard]] constexpr QByteArrayView bytes(QLatin1StringView type) {
    return {type.data(), type.size()};
}

} // namespace competitionType
