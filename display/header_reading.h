// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/run_time_error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct CompetitionState;

// The list on screen as the display window keeps it: its squad number and whether the next
// fill may update it in place.
struct ListIdentity {
    qint16 intSkjutlag = 0;
    bool blnSammaLista = false;
};

// Reads the header line, element 0 of the block's lines arrRader: competition, type, squad, caption and
// marking settings, and whether the list may be updated in place. A failure ends the reading and is returned;
// what the steps before it set stays.
[[nodiscard]] std::optional<RunTimeError>
readCompetitionHeader(CompetitionState& state, const QStringList& arrRader, ListIdentity& list,
                      const std::function<void(const QString&)>& setCaption);

// The text of the error box of the header reading.
[[nodiscard]] QString headerErrorText(const RunTimeError& error);
