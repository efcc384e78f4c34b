// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/header_reading.h"

#include "display/competition_state.h"
#include "model/competition_type.h"
#include "platform/number_conversion.h"

#include <optional>
#include <utility>

namespace {

constexpr double DefaultThreshold = 52.0;

// A value, or the failure that reading it met: what a step holds for a later step to look at.
template <typename T> class Result {
public:
    Result(T value)
        : m_value(std::move(value)) {}
    Result(RunTimeError failure)
        : m_failure(std::move(failure)) {}

    [[nodiscard]] explicit operator bool() const { return m_value.has_value(); }
    [[nodiscard]] const T& value() const { return *m_value; }
    [[nodiscard]] const RunTimeError& failure() const { return *m_failure; }

private:
    std::optional<T> m_value;
    std::optional<RunTimeError> m_failure;
};

// Field index of the header as a number: failure 9 when the header has no such field, 13 when
// it is no number.
Result<double> numberField(const QStringList& fields, int index) {
    if (index >= fields.size()) {
        return RunTimeError::outOfRange();
    }
    if (const std::optional<double> number = textToNumber(fields.at(index))) {
        return *number;
    }
    return RunTimeError::typeMismatch();
}

// The check of a held failure: a missing field (9) is dropped, any other ends the reading.
void raiseHeld(const Result<double>& held) {
    if (!held && held.failure().number() != ErrorNumber::SubscriptOutOfRange) {
        throw held.failure();
    }
}

} // namespace

void readCompetitionHeader(CompetitionState& state, const QStringList& arrRader, ListIdentity& list,
                           const std::function<void(const QString&)>& setCaption) {
    // 1 and 2: the default threshold, the header's fields.
    state.dblTiondelsGräns = DefaultThreshold;
    state.arrFält = (arrRader.isEmpty() ? QString() : arrRader.first()).split(QLatin1Char('|'));
    const QStringList& fields = state.arrFält;

    // 3: another competition gets new columns.
    if (fields.at(0) != state.strTävling) {
        state.blnNyttRutnät = true;
    }

    // 4: the same squad, in the same competition, may be the same list.
    const Result<double> squad = numberField(fields, 3);
    if (!squad) {
        throw squad.failure();
    }
    list.blnSammaLista = squad.value() == list.intSkjutlag && !state.blnNyttRutnät;

    // 5: field 4 is 1, absent or no number: a new list.
    const Result<double> newList = numberField(fields, 4);
    if (!newList || newList.value() == 1.0) {
        list.blnSammaLista = false;
    }

    // 6: the marking rule, kept when the field cannot be read.
    const Result<double> tenths = numberField(fields, 5);
    if (tenths) {
        state.blnTiondelar = tenths.value() != 0.0;
    }

    // 7: of the failures of steps 5 and 6 only the most recent counts.
    raiseHeld(tenths ? newList : tenths);

    // 8 and 9: the threshold, 52 unless field 6 gives one.
    const Result<double> threshold = numberField(fields, 6);
    if (threshold) {
        state.dblTiondelsGräns = threshold.value();
    }
    raiseHeld(threshold);

    // 10 to 12: caption, competition and squad (error 6 beyond 16 bits).
    setCaption(fields.at(0) + QStringLiteral(" - Skjutlag ") + fields.at(3) + QStringLiteral(" - ") +
               fields.at(2));
    state.strTävling = fields.at(0);
    list.intSkjutlag = toInt16(squad.value());

    // 13: the type, when it is one of the three.
    const QString& type = fields.at(1);
    if (type == competitionType::Sport || type == competitionType::Nat || type == competitionType::Mix) {
        state.blnSport = type == competitionType::Sport;
        state.blnNat = type == competitionType::Nat;
        state.blnMix = type == competitionType::Mix;
    }
}

QString headerErrorText(const RunTimeError& error) {
    return QStringLiteral("frmÅskådarbild.Hämta_Tävlings_Inst: ") + QString::number(error.number()) +
           QLatin1Char(' ') + error.description();
}
