// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/header_reading.h"

#include "display/competition_state.h"
#include "platform/number_conversion.h"

namespace {

constexpr double DefaultThreshold = 52.0;

// A failure that a step notes and the reading looks at later.
using HeldFailure = std::optional<int>;

HeldFailure readNumber(const QStringList& fields, int index, double& value) {
    if (index >= fields.size()) {
        return ErrorNumber::SubscriptOutOfRange;
    }
    const auto number = textToNumber(fields.at(index));
    if (!number) {
        return ErrorNumber::TypeMismatch;
    }
    value = *number;
    return std::nullopt;
}

RunTimeError failureOf(int number) {
    return number == ErrorNumber::TypeMismatch ? RunTimeError::typeMismatch() : RunTimeError::outOfRange();
}

} // namespace

std::optional<RunTimeError> readCompetitionHeader(CompetitionState& state, const QStringList& arrRader,
                                                  ListIdentity& list,
                                                  const std::function<void(const QString&)>& setCaption) {
    state.dblTiondelsGräns = DefaultThreshold;
    state.arrFält = (arrRader.isEmpty() ? QString() : arrRader.first()).split(QLatin1Char('|'));
    const QStringList& fields = state.arrFält;

    if (fields.at(0) != state.strTävling) {
        state.blnNyttRutnät = true;
    }

    double squad = 0.0;
    if (const HeldFailure failure = readNumber(fields, 3, squad)) {
        return failureOf(*failure);
    }
    list.blnSammaLista = squad == list.intSkjutlag && !state.blnNyttRutnät;

    HeldFailure held;
    double newList = 0.0;
    if (const HeldFailure failure = readNumber(fields, 4, newList)) {
        list.blnSammaLista = false;
        held = failure;
    } else if (newList == 1.0) {
        list.blnSammaLista = false;
    }

    double tenths = 0.0;
    if (const HeldFailure failure = readNumber(fields, 5, tenths)) {
        held = failure; // only the most recent failure counts
    } else {
        state.blnTiondelar = tenths != 0.0;
    }
    if (held && *held != ErrorNumber::SubscriptOutOfRange) {
        return failureOf(*held);
    }

    double threshold = 0.0;
    const HeldFailure thresholdFailure = readNumber(fields, 6, threshold);
    if (!thresholdFailure) {
        state.dblTiondelsGräns = threshold;
    } else if (*thresholdFailure != ErrorNumber::SubscriptOutOfRange) {
        return failureOf(*thresholdFailure);
    }

    setCaption(fields.at(0) + QStringLiteral(" - Skjutlag ") + fields.at(3) + QStringLiteral(" - ") +
               fields.at(2));
    state.strTävling = fields.at(0);
    try {
        list.intSkjutlag = toInt16(squad);
    } catch (const RunTimeError& error) {
        return error;
    }

    const QString& type = fields.at(1);
    if (type == QStringLiteral("Sport") || type == QStringLiteral("Nat") || type == QStringLiteral("Mix")) {
        state.blnSport = type == QStringLiteral("Sport");
        state.blnNat = type == QStringLiteral("Nat");
        state.blnMix = type == QStringLiteral("Mix");
    }
    return std::nullopt;
}

QString headerErrorText(const RunTimeError& error) {
    return QStringLiteral("frmÅskådarbild.Hämta_Tävlings_Inst: ") + QString::number(error.number()) +
           QLatin1Char(' ') + error.description();
}
