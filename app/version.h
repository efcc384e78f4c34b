// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "app/version_info.h"

#include <QString>

// The program's version, as the splash and about windows show it.
namespace version {

inline constexpr int Major = KVALVY_VERSION_MAJOR;
inline constexpr int Minor = KVALVY_VERSION_MINOR;
inline constexpr int Revision = KVALVY_VERSION_PATCH;

// "Version 1.0 Build 10": each number in decimal, without leading zeros.
[[nodiscard]] QString versionText(int major, int minor, int revision);
[[nodiscard]] inline QString versionText() {
    return versionText(Major, Minor, Revision);
}

} // namespace version
