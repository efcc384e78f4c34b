// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "platform/run_time_error.h"

#include <QString>
#include <QStringList>

#include <functional>

struct CompetitionState;

// The list on screen as the display window keeps it: its squad number and whether the next
// fill may update it in place.
struct ListIdentity {
    qint16 intSkjutlag = 0;
    bool blnSammaLista = false;
};

// Reads the header line, element 0 of the block's lines arrRader: competition, type, squad,
// caption and marking settings, and whether the list may be updated in place. A failure that
// ends the reading is raised as RunTimeError (6, 9 or 13); what the steps before it set stays.
void readCompetitionHeader(CompetitionState& state, const QStringList& arrRader, ListIdentity& list,
                           const std::function<void(const QString&)>& setCaption);

// The text of the error box of the header reading.
[[nodiscard]] QString headerErrorText(const RunTimeError& error);
