#pragma once

#include "display/change_marks.h"
#include "platform/timer.h"

#include <QFont>
#include <QString>

#include <array>
#include <functional>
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
    // The longest a refresh waits for the rest of a block that is still arriving.
    static constexpr int LongestBlockWaitMs = 5000;
    static constexpr int FieldSlots = 17;

    frmÅskådarbild(Program& program, Grid& grid, DisplayHost& host);

    // Events.
    void Load();
    void Unload();
    void tmrUppdatera_Timer();

    // Whether a refresh is running: it yields once inside, where any other event may run.
    [[nodiscard]] bool refreshRunning() const { return m_refreshRunning; }
    // Runs once, when the refresh that is running has ended.
    std::function<void()> whenRefreshDone;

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

    ChangeMarks m_changeMarks;
    Program& m_program;
    bool m_refreshRunning = false;
    DisplayHost& m_host;
};
