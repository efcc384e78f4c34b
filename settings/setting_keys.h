// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "settings/settings_state.h"

#include <QString>

#include <tuple>

// The settings as the settings window shows them and stores them: the texts as they stand in the
// boxes, blanks included, the font size chosen, the switches, and the keys that are only read.
// The hall's big-screen settings are among them, as a base, so that each of their keys names its
// field as the others do.
struct SettingsValues : HallSettings {
    QString pageSeconds;
    QString serverName;
    bool fontSize12 = true;
    bool autoConnect = false;
    bool webView = false;
    quint16 webPort = settingKeys::DefaultWebPort;
};

namespace settingKeys {

using namespace Qt::StringLiterals;
using Values = SettingsValues;

inline const QString DefaultPageSecondsText = QString::number(DefaultPageSeconds);

// When confirming writes a key: at every confirmation; only when its value changed, so that the
// file of an operator who never touches it keeps its bytes; never (set by hand in the file).
enum class Written { Always, WhenChanged, Never };

// One key of the INI file, declared once: where it stands, the text a missing key reads as, the
// value it fills, how a text of the file becomes that value, how a value is normalised before it
// is stored and used, and how it is written. A key whose value the program follows before any
// confirmation names its field in SettingsState too, which then takes the value at every reading
// and storing.
template <typename T> struct SettingKey {
    QString section;
    QString key;
    QString defaultText;
    T Values::*value;
    T (*fromText)(const QString& text);
    QString (*toText)(const T& value) = nullptr;
    Written written = Written::Always;
    T SettingsState::*follows = nullptr;
    // None: a value is stored as it is.
    T (*normalise)(const T& value) = nullptr;
};

// How texts of the file become values, and back.
[[nodiscard]] QString asTyped(const QString& text);
// The interval as the INI file gives it to the box. Only a hand edit can put a text there that
// confirming could not take: empty or blanks, no number, below one second, or milliseconds
// beyond 32 bits. Each reads as "30", as leaving the box treats "" and 0, so that an unattended
// start (--connect, "Autoanslut") never ends on a box for it. Every other text stays as it stands.
[[nodiscard]] QString intervalFromFile(const QString& text);
// An interval below one second, from the INI file or however it reached the box, would never let
// a long list turn its pages: it is taken as "30", the box's own rule. Every other text, a blank
// or one that is no number included, stays as it stands.
[[nodiscard]] QString intervalAtLeastOneSecond(const QString& text);
// Any size but exactly "10" is 12, the design's choice.
[[nodiscard]] bool isFontSize12(const QString& text);
[[nodiscard]] QString fontSizeText(const bool& fontSize12);
// A number other than 0 is on; a missing key or no number is off.
[[nodiscard]] bool isOn(const QString& text);
[[nodiscard]] QString switchText(const bool& on);
// A port from 1 to 65535, written as a whole number; anything else is the default.
[[nodiscard]] quint16 portOrDefault(const QString& text);
// The big screen's numbers: each a whole number within its bounds, anything else its default.
[[nodiscard]] int lanesPerPageOrAll(const QString& text);
[[nodiscard]] int marginOrNone(const QString& text);
[[nodiscard]] int slideSecondsOrDefault(const QString& text);
[[nodiscard]] int slideRoundsOrDefault(const QString& text);
[[nodiscard]] QString wholeText(const int& value);

// Every key, in the order a confirmation writes them: the first confirmation without a file makes
// the sections "Teckensnitt", "Tider" and "Server" in this order. A new setting is one line here
// (and its field in SettingsValues).
inline const std::tuple All{
    SettingKey<bool>{u"Teckensnitt"_s, u"Storlek"_s, u"12"_s, &Values::fontSize12, isFontSize12,
                     fontSizeText},
    SettingKey<QString>{u"Tider"_s, u"Skjutlagslista"_s, DefaultPageSecondsText, &Values::pageSeconds,
                        intervalFromFile, asTyped, Written::Always, nullptr, intervalAtLeastOneSecond},
    SettingKey<QString>{u"Server"_s, u"RemoteDatornamn"_s, QString(), &Values::serverName, asTyped, asTyped},
    SettingKey<bool>{u"Server"_s, u"Autoanslut"_s, u"0"_s, &Values::autoConnect, isOn, switchText,
                     Written::WhenChanged, &SettingsState::autoConnect},
    SettingKey<bool>{u"Server"_s, u"Webbvy"_s, u"0"_s, &Values::webView, isOn, switchText,
                     Written::WhenChanged, &SettingsState::webView},
    SettingKey<quint16>{u"Server"_s, u"Webbport"_s, QString(), &Values::webPort, portOrDefault, nullptr,
                        Written::Never, &SettingsState::webPort},
    SettingKey<int>{u"Storskärm"_s, u"BanorPerSida"_s, u"0"_s, &Values::lanesPerPage, lanesPerPageOrAll,
                    wholeText, Written::WhenChanged},
    SettingKey<int>{u"Storskärm"_s, u"Marginal"_s, u"0"_s, &Values::marginPercent, marginOrNone, wholeText,
                    Written::WhenChanged},
    SettingKey<bool>{u"Storskärm"_s, u"QRKod"_s, u"1"_s, &Values::phoneCode, isOn, switchText,
                     Written::WhenChanged},
    SettingKey<bool>{u"Storskärm"_s, u"Sponsorbilder"_s, u"0"_s, &Values::slides, isOn, switchText,
                     Written::WhenChanged},
    SettingKey<QString>{u"Storskärm"_s, u"Sponsormapp"_s, QString(), &Values::slidesFolder, asTyped, asTyped,
                        Written::WhenChanged},
    SettingKey<int>{u"Storskärm"_s, u"Sponsorsekunder"_s, u"8"_s, &Values::slideSeconds,
                    slideSecondsOrDefault, wholeText, Written::WhenChanged},
    SettingKey<int>{u"Storskärm"_s, u"Sponsorvarv"_s, u"1"_s, &Values::slideRounds, slideRoundsOrDefault,
                    wholeText, Written::WhenChanged},
};

// Calls visit(key) for every key of All, in its order.
template <typename Visit> void forEachKey(Visit&& visit) {
    std::apply([&](const auto&... key) { (visit(key), ...); }, All);
}

} // namespace settingKeys
