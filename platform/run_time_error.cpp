// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "platform/run_time_error.h"

RunTimeError RunTimeError::overflow() {
    return {ErrorNumber::Overflow, QStringLiteral("Talet är utanför tillåtet intervall")};
}

RunTimeError RunTimeError::outOfRange() {
    return {ErrorNumber::SubscriptOutOfRange, QStringLiteral("Fältet finns inte")};
}

RunTimeError RunTimeError::typeMismatch() {
    return {ErrorNumber::TypeMismatch, QStringLiteral("Texten är inget tal")};
}
