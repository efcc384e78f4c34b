// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include <QString>

#include <exception>

// A run-time failure with the program's number and description: 6 out of range, 9 a field or
// element that is not there, 13 a text that is no number, 17 the data folder not made.
class RunTimeError : public std::exception {
public:
    RunTimeError(int number, QString description)
        : m_number(number)
        , m_description(std::move(description)) {}

    [[nodiscard]] int number() const { return m_number; }
    [[nodiscard]] const QString& description() const { return m_description; }
    [[nodiscard]] const char* what() const noexcept override { return "run-time error"; }
    // "Texten är inget tal 13": the text of a box that shows the failure without its place.
    [[nodiscard]] QString descriptionAndNumber() const {
        return m_description + QLatin1Char(' ') + QString::number(m_number);
    }

    // The standard failures, with their Swedish descriptions.
    static RunTimeError overflow();     // 6
    static RunTimeError outOfRange();   // 9
    static RunTimeError typeMismatch(); // 13

private:
    int m_number;
    QString m_description;
};

namespace ErrorNumber {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
inline constexpr int DataFolderNotMade = 17;
} // namespace ErrorNumber
