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

// Searches that cannot meet the tolerance: hot humid air stepping across the band, and very hot
// a very long descent (2276 rounds) that shows the cost per round, which bounds the round limit.
void BM_AirState_Unconverged_HotHumid(benchmark::State& state) {
    DesignVars dv;
    dv.Patm = 101325;
    int rounds = 0;
    for (auto _ : state) {
        float t = 45, ts = 0, i = 0, fi = 0, d = 57.9356f, pq = 0, rou = 0, tl = 0;
        rounds = AirState(dv, 17, t, ts, i, fi, d, pq, rou, tl).rounds;
        benchmark::DoNotOptimize(ts);
    }
    state.counters["rounds"] = rounds;
}
void BM_AirState_LongDescent(benchmark::State& state) {
    DesignVars dv;
    dv.Patm = 1e9f; // high pressure keeps 500 °C air unsaturated: a very long descent
    int rounds = 0;
    for (auto _ : state) {
        float t = 500, ts = 0, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
        rounds = AirState(dv, 9, t, ts, i, fi, d, pq, rou, tl).rounds;
        benchmark::DoNotOptimize(ts);
    }
    state.counters["rounds"] = rounds;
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
BENCHMARK(BM_AirState_Unconverged_HotHumid);
BENCHMARK(BM_AirState_LongDescent);
BENCHMARK(BM_SatPressure);
