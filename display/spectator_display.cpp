#include "display/spectator_display.h"

#include "app/program.h"
#include "display/display_host.h"
#include "display/header_reading.h"
#include "link/block_split.h"
#include "platform/dialogs.h"
#include "platform/text_decoding.h"

frmÅskådarbild::frmÅskådarbild(Program& program, Grid& grid, DisplayHost& host)
    : vbagrVisa(grid)
    , tmrUppdatera(program.platform.clock, RefreshDelayMs)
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
    // The bytes of the block become text here, once the whole block has had time to arrive.
    SharedState& state = m_program.state;
    state.arrRader = splitBlock(decodeText(state.strMottaget));
    TaRedaPåData();
}

void frmÅskådarbild::TaRedaPåData() {
    Hämta_Tävlings_Inst();
    if (m_program.state.blnNyttRutnät) {
        Skapa_rutnät_Skjutlagslista();
    }
    Fyll_gridden_Skjutlag();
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
