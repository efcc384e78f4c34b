#include "display/spectator_display.h"

#include "app/program.h"
#include "display/display_host.h"
#include "display/header_reading.h"
#include "link/block_split.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/text_decoding.h"

#include <utility>

frmÅskådarbild::frmÅskådarbild(Program& program, Grid& grid, DisplayHost& host)
    : vbagrVisa(grid)
    , tmrUppdatera(program.platform.clock, RefreshDelayMs)
    , m_changeMarks(program.platform.clock, grid)
    , m_program(program)
    , m_host(host) {
    tmrUppdatera.onTick = [this] {
        tmrUppdatera_Timer();
    };
}

void frmÅskådarbild::Unload() {
    m_program.state.blnÅskådarbildUppe = false;
}

void frmÅskådarbild::tmrUppdatera_Timer() {
    tmrUppdatera.setEnabled(false);
    SharedState& state = m_program.state;
    // A block still arriving, slower than the refresh, is given the time it needs, within limits.
    const qint64 now = m_program.platform.clock.now();
    const bool stillArriving = !state.strMottaget.endsWith("\r\n") &&
                               now - state.lastArrivalMs < RefreshDelayMs &&
                               now - state.blockStartedMs < LongestBlockWaitMs;
    if (stillArriving) {
        tmrUppdatera.setEnabled(true);
        return;
    }
    // The bytes of the block become text here, once the whole block has had time to arrive.
    state.arrRader = splitBlock(decodeText(state.strMottaget));
    TaRedaPåData();
}

void frmÅskådarbild::TaRedaPåData() {
    m_refreshRunning = true;
    Hämta_Tävlings_Inst();
    if (m_program.state.blnNyttRutnät) {
        Skapa_rutnät_Skjutlagslista();
    }
    Fyll_gridden_Skjutlag();
    m_host.listRefreshed();
    m_refreshRunning = false;
    if (whenRefreshDone) {
        const auto done = std::exchange(whenRefreshDone, nullptr);
        done();
    }
}

void frmÅskådarbild::Hämta_Tävlings_Inst() {
    ListIdentity list{intSkjutlag, blnSammaLista};
    const auto failure = readCompetitionHeader(
        m_program.state, list, [this](const QString& caption) { m_host.setCaption(caption); });
    intSkjutlag = list.intSkjutlag;
    blnSammaLista = list.blnSammaLista;
    if (failure) {
        m_program.platform.dialogs.messageBox(headerErrorText(*failure), QStringLiteral("Fel"),
                                              MsgIcon::Critical);
    }
}
