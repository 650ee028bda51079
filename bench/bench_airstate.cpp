// Cost of one moist-air solve for each of the four known-property cases, and of the saturation
// pressure alone. The counter "rounds" is the wet-bulb search length per solve.
#include <benchmark/benchmark.h>

#include "AirState.h"

using namespace quelvane;

namespace {

void SolveCase(benchmark::State& state, int16_t flag, float ts, float i, float fi, float d) {
    DesignVars dv;
    dv.Patm = 101325;
    int rounds = 0;
    for (auto _ : state) {
        float t = 34, s = ts, e = i, h = fi, m = d, pq = 0, rou = 0, tl = 0;
        AirStateReport rep = AirState(dv, flag, t, s, e, h, m, pq, rou, tl);
        rounds = rep.rounds;
        benchmark::DoNotOptimize(s);
    }
    state.counters["rounds"] = rounds;
}

void BM_AirState_WetBulb(benchmark::State& s) {
    SolveCase(s, 3, 28.3f, 0, 0, 0);
}
void BM_AirState_Enthalpy(benchmark::State& s) {
    SolveCase(s, 5, 0, 90.7f, 0, 0);
}
void BM_AirState_Humidity(benchmark::State& s) {
    SolveCase(s, 9, 0, 0, 65, 0);
}
void BM_AirState_Moisture(benchmark::State& s) {
    SolveCase(s, 17, 0, 0, 0, 21.994f);
}

void BM_SatPressure(benchmark::State& state) {
    float x = 20;
    for (auto _ : state) {
        auto p = SatPressure(x, 293.15f);
        benchmark::DoNotOptimize(p);
    }
}

} // namespace

BENCHMARK(BM_AirState_WetBulb);
BENCHMARK(BM_AirState_Enthalpy);
BENCHMARK(BM_AirState_Humidity);
BENCHMARK(BM_AirState_Moisture);
BENCHMARK(BM_SatPressure);
