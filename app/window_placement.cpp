// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "app/window_placement.h"

#include "platform/profile_strings.h"

#include <QList>

namespace windowPlacement {
namespace {

const QString KeyLeft = QStringLiteral("Vänster");
const QString KeyTop = QStringLiteral("Överkant");
const QString KeyWidth = QStringLiteral("Bredd");
const QString KeyHeight = QStringLiteral("Höjd");
const QString KeyMaximised = QStringLiteral("Maximerad");
// Smaller than this no one leaves a window on purpose.
constexpr int SmallestSide = 100;
// How much of the window must stand on a screen for it to count as seen there.
constexpr int SeenCorner = 50;
constexpr qsizetype ValueSize = 64;

std::optional<int> readNumber(const QString& path, const QString& key) {
    QString buffer(ValueSize, QChar(u' '));
    const qsizetype length = getPrivateProfileString(Section, key, QString(), buffer, ValueSize, path);
    bool isNumber = false;
    const int number = buffer.left(length).trimmed().toInt(&isNumber);
    return isNumber ? std::optional(number) : std::nullopt;
}

} // namespace

std::optional<WindowPlacement> read(const QString& iniPath) {
    const auto left = readNumber(iniPath, KeyLeft);
    const auto top = readNumber(iniPath, KeyTop);
    const auto width = readNumber(iniPath, KeyWidth);
    const auto height = readNumber(iniPath, KeyHeight);
    if (!left || !top || !width || !height || *width < SmallestSide || *height < SmallestSide) {
        return std::nullopt;
    }
    return WindowPlacement{QRect(*left, *top, *width, *height),
                           readNumber(iniPath, KeyMaximised).value_or(0) != 0};
}

bool write(const QString& iniPath, const WindowPlacement& placement) {
    const QRect& normal = placement.normal;
    return writePrivateProfileSection(Section,
                                      {KeyLeft + QLatin1Char('=') + QString::number(normal.left()),
                                       KeyTop + QLatin1Char('=') + QString::number(normal.top()),
                                       KeyWidth + QLatin1Char('=') + QString::number(normal.width()),
                                       KeyHeight + QLatin1Char('=') + QString::number(normal.height()),
                                       KeyMaximised + QLatin1Char('=') + (placement.maximised ? u'1' : u'0')},
                                      iniPath);
}

bool fitsOnScreens(const QRect& normal, const QList<QRect>& availableScreens) {
    for (const QRect& screen : availableScreens) {
        const QRect seen = screen.intersected(normal);
        if (seen.width() >= SeenCorner && seen.height() >= SeenCorner) {
            return true;
        }
    }
    return false;
}

} // namespace windowPlacement
