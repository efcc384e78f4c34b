// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#include "display/spectator_display.h"

#include "display/display_host.h"
#include "display/display_log.h"
#include "display/header_reading.h"
#include "display/squad_display.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/grid.h"

#include <utility>

frmÅskådarbild::frmÅskådarbild(SpectatorDisplay& display, Grid& grid, DisplayHost& host)
    : m_display(display)
    , m_screen(grid, display.shownList().edit())
    , m_vbagrVisa(m_screen)
    , m_tmrUppdatera(display.platform().clock, RefreshDelayMs)
    , m_changeMarks(display.platform().clock, m_screen)
    , m_host(host) {
    m_tmrUppdatera.onTick = [this] {
        tmrUppdatera_Timer();
    };
}

void frmÅskådarbild::Unload() {
    m_display.state().blnÅskådarbildUppe = false;
}

void frmÅskådarbild::tmrUppdatera_Timer() {
    m_tmrUppdatera.setEnabled(false);
    const BlockTake taken = m_display.environment().takeBlock(m_display.platform().clock.now());
    switch (taken.answer) {
    case BlockTake::Answer::Wait:
        // A block still arriving, slower than the refresh, is given the time it needs, within limits.
        m_tmrUppdatera.setEnabled(true);
        return;
    case BlockTake::Answer::NoBlock:
        return;
    case BlockTake::Answer::Lines:
        TaRedaPåData(taken.lines);
        return;
    }
}

void frmÅskådarbild::TaRedaPåData(const QStringList& arrRader) {
    // The window holds the lines of the newest block taken. A refresh can run inside this one,
    // while the header's box is open or in the layout's yield; this one then goes on with the
    // newer block's lines, as it would with the shared lines of the design, not with its own.
    m_arrRader = arrRader;
    m_refreshRunning = true;
    Hämta_Tävlings_Inst(m_arrRader);
    // A window loaded anew (closed while the connection was down) has no columns, even when the
    // competition has not changed: it gets them as a new competition would.
    const CompetitionState& state = m_display.state();
    const bool typeKnown = state.blnSport || state.blnNat || state.blnMix;
    if (state.blnNyttRutnät || (m_vbagrVisa.ColumnCount() == 0 && typeKnown)) {
        Skapa_rutnät_Skjutlagslista();
    }
    // A copy: a box inside the fill may let a newer block replace the window's lines.
    const QStringList newest = m_arrRader;
    Fyll_gridden_Skjutlag(newest);
    m_host.listRefreshed();
    m_refreshRunning = false;
    // A block whose header could not be read puts no list on screen that anyone may follow.
    if (m_headerRead) {
        m_screen.list().type = typeOnScreen(m_display.state());
        m_display.listShown(!m_list.blnSammaLista);
    }
    if (m_whenRefreshDone) {
        const auto done = std::exchange(m_whenRefreshDone, nullptr);
        done();
    }
}

void frmÅskådarbild::Hämta_Tävlings_Inst(const QStringList& arrRader) {
    m_headerRead = false;
    try {
        readCompetitionHeader(m_display.state(), arrRader, m_list, [this](const QString& caption) {
            m_host.setCaption(caption);
            m_screen.list().caption = caption;
        });
        m_headerRead = true;
    } catch (const RunTimeError& failure) {
        // The reading's handler: the box, and the refresh goes on with what the steps set.
        qCInfo(lcDisplay) << "header error" << failure.number() << failure.description();
        m_display.platform().dialogs.messageBox(headerErrorText(failure), HeaderErrorTitle,
                                                MsgIcon::Critical);
    }
}
