#pragma once

#include <QString>

// The program's version, as the splash and about windows show it.
namespace version {

inline constexpr int Major = 1;
inline constexpr int Minor = 0;
inline constexpr int Revision = 10;

// "Version 1.0 Build 10": each number in decimal, without leading zeros.
[[nodiscard]] QString versionText(int major, int minor, int revision);
[[nodiscard]] inline QString versionText() {
    return versionText(Major, Minor, Revision);
}

} // namespace version
