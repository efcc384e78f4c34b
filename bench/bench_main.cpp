// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Kvalvy developers

// The program's benchmarks, not run by ctest. Every fill is measured on the real grid and on a
// plain QTableWidget in the same run, one after the other, and the ratio of their medians is
// printed at the end:
//   bench/run-benchmarks.sh            (or build/bench/kvalvy-bench [--benchmark_filter=...])

#include "benchmarks.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The console report, and at its end each grid fill set against the same fill of the table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedCPUTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTable time / grid time (CPU, medians; above 1 the grid is faster):\n");
        const std::string grid = "fill/grid/";
        for (const auto& [name, gridTime] : m_medians) {
            if (name.rfind(grid, 0) != 0) {
                continue;
            }
            const std::string case_ = name.substr(grid.size());
            const auto table = m_medians.find("fill/table/" + case_);
            if (table != m_medians.end() && gridTime > 0.0) {
                std::printf("  %-40s %8.2f\n", case_.c_str(), table->second / gridTime);
            }
        }
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Blocks write decimals with a comma, as the server's Swedish computer does.
    if (qEnvironmentVariableIsEmpty("LC_ALL")) {
        qputenv("LC_ALL", "sv_SE.UTF-8");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    bench::registerFillBenchmarks();
    bench::registerBlockBenchmarks();
    bench::registerRepaintBenchmarks();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
