// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "settings/setting_keys.h"

#include "platform/number_conversion.h"
#include "platform/run_time_error.h"

namespace settingKeys {

QString asTyped(const QString& text) {
    return text;
}

QString intervalFromFile(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (!seconds) {
        return DefaultPageSecondsText;
    }
    try {
        (void)toInt32(*seconds * 1000.0);
    } catch (const RunTimeError&) {
        return DefaultPageSecondsText;
    }
    return intervalAtLeastOneSecond(text);
}

QString intervalAtLeastOneSecond(const QString& text) {
    const std::optional<double> seconds = textToNumber(text);
    if (seconds && *seconds < 1.0) {
        return DefaultPageSecondsText;
    }
    return text;
}

bool isFontSize12(const QString& text) {
    return text != u"10"_s;
}

QString fontSizeText(const bool& fontSize12) {
    return fontSize12 ? u"12"_s : u"10"_s;
}

bool isOn(const QString& text) {
    const std::optional<double> value = textToNumber(text);
    return value && *value != 0.0;
}

QString switchText(const bool& on) {
    return on ? u"1"_s : u"0"_s;
}

quint16 portOrDefault(const QString& text) {
    bool isNumber = false;
    const uint port = text.trimmed().toUInt(&isNumber);
    return isNumber && port >= 1 && port <= 65535 ? quint16(port) : DefaultWebPort;
}

namespace {

int wholeWithin(const QString& text, int fallback, int lowest, int highest) {
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    return isNumber && value >= lowest && value <= highest ? value : fallback;
}

} // namespace

int lanesPerPageOrAll(const QString& text) {
    return wholeWithin(text, 0, HallSettings::FewestLanes, HallSettings::MostLanes);
}

int marginOrNone(const QString& text) {
    return wholeWithin(text, 0, 0, HallSettings::MostMarginPercent);
}

int slideSecondsOrDefault(const QString& text) {
    return wholeWithin(text, HallSettings{}.slideSeconds, 1, HallSettings::MostSlideSeconds);
}

int slideRoundsOrDefault(const QString& text) {
    return wholeWithin(text, HallSettings{}.slideRounds, 1, HallSettings::MostSlideRounds);
}

QString wholeText(const int& value) {
    return QString::number(value);
}

} // namespace settingKeys
