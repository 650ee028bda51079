// The process analysis and the chart's geometry of the default check, against the check itself:
// what the chart window adds to every "计算" (and the batch to every row).
#include <benchmark/benchmark.h>

#include "analysis/ChartGeometry.h"
#include "coil/CheckSequence.h"
#include "analysis/Process.h"

using namespace quelvane;

namespace {

CheckRun DefaultRun() {
    DesignVars dv;
    MainPanelTexts p;
    return RunCoilCheck(dv, p, {});
}

void BM_DefaultCheck(benchmark::State& state) {
    for (auto _ : state) {
        DesignVars dv;
        MainPanelTexts p;
        benchmark::DoNotOptimize(RunCoilCheck(dv, p, {}));
    }
}
BENCHMARK(BM_DefaultCheck);

// The default line misses saturation: the search runs down to d = 0 (about 71 steps of 0.2 K).
void BM_AnalyseDefault(benchmark::State& state) {
    const CheckRun run = DefaultRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyseProcess(run.vars, run.result));
}
BENCHMARK(BM_AnalyseDefault);

void BM_BuildChartDefault(benchmark::State& state) {
    const CheckRun run = DefaultRun();
    const ProcessAnalysis a = AnalyseProcess(run.vars, run.result);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildChart(run.vars.Patm, &a));
}
BENCHMARK(BM_BuildChartDefault);

} // namespace
