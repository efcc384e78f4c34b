// One fill of a 40-lane Sport list into the real grid, rebuilt and in place. Not run by ctest:
//   QT_QPA_PLATFORM=offscreen ./bench_fill

#include "fake_windows.h"
#include "stand_in_tcp_peer.h"

#include "app/program.h"
#include "display/spectator_display.h"
#include "platform/grid_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

QStringList sportBlock(int lanes, bool inPlace) {
    QStringList lines{QStringLiteral("Länsmästerskap|Sport|Dag 1|3|%1|1|52").arg(inPlace ? 0 : 1)};
    for (int lane = 1; lane <= lanes; ++lane) {
        lines << QStringLiteral(
                     "%1|Skytt nummer %1|Borås PK|Herr|Sport|60|104,3|98|103,9|101|102,5|100|0|0|407,2|609,7")
                     .arg(lane);
    }
    lines << QString();
    return lines;
}

// The display window's logic over a real grid, with its columns built.
struct RealGrid {
    FakePlatform fake;
    StandInTcpPeer peer;
    Program program{fake.platform, peer, {QStringLiteral("Kvalvy"), QStringLiteral("/opt/kvalvy")}};
    GridView grid;
    FakeDisplayHost host;
    frmÅskådarbild display{program.display(), grid, host};

    RealGrid() {
        display.Load();
        program.display().state().blnNyttRutnät = true;
        setBlockLines(program, sportBlock(40, false));
        display.TaRedaPåData();
    }
};

void fill(benchmark::State& state, bool inPlace) {
    RealGrid real;
    const QStringList block = sportBlock(40, inPlace);
    for (auto _ : state) {
        setBlockLines(real.program, block);
        real.display.TaRedaPåData();
        benchmark::DoNotOptimize(real.grid.RowCount());
    }
}

void BM_FillSport40Rebuilt(benchmark::State& state) {
    fill(state, false);
}
void BM_FillSport40InPlace(benchmark::State& state) {
    fill(state, true);
}
BENCHMARK(BM_FillSport40Rebuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillSport40InPlace)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
