#pragma once

#include "platform/timer.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>

class Program;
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

    frmÅskådarbild(Program& program, Grid& grid, DisplayHost& host);

    // Events.
    void Load();
    void Unload();
    void tmrUppdatera_Timer();

    // One refresh: the header, the columns when due, the rows.
    void TaRedaPåData();
    void Hämta_Tävlings_Inst();
    void TeckenStorlekar();
    void Skapa_rutnät_Skjutlagslista();
    void Fyll_gridden_Skjutlag();

    // The result cells of row intRad.
    void SportskytteResultat(qint16 intAntalSkott);
    void SportskytteResultatMix(qint16 intAntalSkott);
    void NationellaResultat();

    Grid& vbagrVisa;
    Timer tmrUppdatera;
    std::optional<QFont> fntNormal;
    std::optional<QFont> fntFet;
    std::array<QString, FieldSlots> arrRadFält;
    qint16 intSkjutlag = 0;
    bool blnSammaLista = false;

private:
    // One data line of the block, intRad, into its grid row.
    void fillDataLine();
    // What the result methods write row intRad from.
    [[nodiscard]] results::ResultRow resultRow();

    Program& m_program;
    DisplayHost& m_host;
};
