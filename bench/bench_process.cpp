// The process analysis and the chart's geometry of the default check, against the check itself:
// what the chart window adds to every "计算" (and the batch to every row).
#include <benchmark/benchmark.h>

#include "analysis/ChartGeometry.h"
#include "coil/CheckSequence.h"
#include "analysis/Process.h"
#include "analysis/Reach.h"
#include "analysis/Review.h"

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

namespace {

// The driest reachable moisture content of the default duty (34 °C → 13 °C, 7 °C water), part of
// every analysis and review: an integration over 42 steps of 0.5 K, each slope a search for the
// best surface temperature.
void BM_DriestReachableDefault(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DriestReachable(34, 21.994, 13, 7, 101325));
}
BENCHMARK(BM_DriestReachableDefault);

// The review of the default check: its reach error also searches the water temperature that would
// reach the duty (none does here, so the search ends at its first trial at 0.1 °C).
void BM_ReviewDefault(benchmark::State& state) {
    const CheckRun run = DefaultRun();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReviewRun(run));
}
BENCHMARK(BM_ReviewDefault);

// A duty that colder water reaches (27 °C / 11.164 g/kg → 13 °C / 7.5 g/kg, 7 °C water): the
// review's search halves 0.1 … 7 °C down to 0.02 K.
void BM_ReviewWithWaterSearch(benchmark::State& state) {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = 27, dv.d1 = 11.164f, dv.t2 = 13, dv.d2 = 7.5f, dv.Tw1 = 7, dv.Vy = 2.19f, dv.Vw = 1.5f,
    dv.Row = 8;
    dv.G = 6000, dv.rou1 = 1.15f;
    CheckResult r;
    r.SafetyFactor = 1;
    r.TAch = 13;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReviewCheck(dv, r));
}
BENCHMARK(BM_ReviewWithWaterSearch);

} // namespace
