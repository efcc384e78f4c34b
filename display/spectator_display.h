// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

#pragma once

#include "display/change_marks.h"
#include "display/header_reading.h"
#include "display/screen_contents.h"
#include "platform/timer.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class SpectatorDisplay;
class Grid;
class DisplayHost;
namespace results {
struct ResultRow;
}

// The display window "Skjutlagslista": its events and methods. The widget around it only shows
// the grid and the caption.
class frmÅskådarbild {
public:
    static constexpr int RefreshDelayMs = 500;
    static constexpr int FieldSlots = 17;
    static inline const QString HeaderErrorTitle = QStringLiteral("Fel");

    frmÅskådarbild(SpectatorDisplay& display, Grid& grid, DisplayHost& host);

    // Events.
    void Load();
    void Unload();
    void tmrUppdatera_Timer();

    // A block has arrived: the refresh reads it in RefreshDelayMs.
    void blockReady() { m_tmrUppdatera.setEnabled(true); }
    // The refresh is armed and has not run yet.
    [[nodiscard]] bool refreshPending() const { return m_tmrUppdatera.Enabled(); }

    // What the window shows now: caption, type, columns and cells, as the refreshes wrote them.
    [[nodiscard]] const model::ListOnScreen& onScreen() const { return m_screen.list(); }

    // Whether a refresh is running: it yields once inside, where any other event may run.
    [[nodiscard]] bool refreshRunning() const { return m_refreshRunning; }
    // Runs once, when the refresh that is running has ended.
    void whenRefreshDone(std::function<void()> done) { m_whenRefreshDone = std::move(done); }

    // One refresh of the block's lines arrRader: the header, the columns when due, the rows.
    void TaRedaPåData(const QStringList& arrRader);
    void Hämta_Tävlings_Inst(const QStringList& arrRader);
    void TeckenStorlekar();
    void Skapa_rutnät_Skjutlagslista();
    void Fyll_gridden_Skjutlag(const QStringList& arrRader);

    // The result cells of row intRad.
    void SportskytteResultat(qint16 intAntalSkott);
    void SportskytteResultatMix(qint16 intAntalSkott);
    void NationellaResultat();

    [[nodiscard]] Grid& vbagrVisa() { return m_vbagrVisa; }
    [[nodiscard]] Timer& tmrUppdatera() { return m_tmrUppdatera; }
    [[nodiscard]] const std::optional<QFont>& fntNormal() const { return m_fntNormal; }
    [[nodiscard]] const std::optional<QFont>& fntFet() const { return m_fntFet; }
    [[nodiscard]] const std::array<QString, FieldSlots>& arrRadFält() const { return m_arrRadFält; }
    [[nodiscard]] qint16 intSkjutlag() const { return m_list.intSkjutlag; }
    [[nodiscard]] bool blnSammaLista() const { return m_list.blnSammaLista; }
    // The list on screen as a refresh would leave it: its squad and the in-place flag.
    void setListOnScreen(qint16 intSkjutlag, bool blnSammaLista) { m_list = {intSkjutlag, blnSammaLista}; }

private:
    // One data line of the block, intRad, into its grid row.
    void fillDataLine(const QString& line);
    // What the result methods write row intRad from.
    [[nodiscard]] results::ResultRow resultRow();

    SpectatorDisplay& m_display;
    // The grid, and the list on screen made as it is written.
    ScreenContents m_screen;
    Grid& m_vbagrVisa;
    Timer m_tmrUppdatera;
    ChangeMarks m_changeMarks;
    std::optional<QFont> m_fntNormal;
    std::optional<QFont> m_fntFet;
    std::array<QString, FieldSlots> m_arrRadFält;
    // intSkjutlag and blnSammaLista.
    ListIdentity m_list;
    // The lines of the newest block a refresh took.
    QStringList m_arrRader;
    bool m_refreshRunning = false;
    // The header of the block being refreshed was read without a failure.
    bool m_headerRead = false;
    std::function<void()> m_whenRefreshDone;
    DisplayHost& m_host;
};
