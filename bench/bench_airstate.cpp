// Cost of one moist-air solve for each of the four known-property cases, and of the saturation
// pressure alone.
//
// Counters per solve: "rounds", the length of the descent the wet-bulb search stands for;
// "evaluations", the saturation-pressure evaluations the search actually made; "sat_calls", the
// processor time of one solve divided by that of one SatPressure call, both measured in this run
// (a ratio that holds across machines). The Random* benchmarks solve 1,024 random states
// (10 .. 40 °C, 20 .. 95 %) in turn; the others one design state. The Descent* benchmarks solve the
// same random states with the plain round-by-round descent of the tests' reference, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <vector>

#include "../tests/core/AirStateReference.h"
#include "air/AirState.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct StateIn {
    float t, ts, i, fi, d;
};

// 1,024 states of ordinary air, each given by every property (from a solve by relative humidity).
const std::vector<StateIn>& RandomStates() {
    static const std::vector<StateIn> states = [] {
        std::mt19937 rng(1024);
        std::uniform_real_distribution<float> t(10, 40), rh(20, 95);
        std::vector<StateIn> v;
        for (int k = 0; k < 1024; ++k) {
            DesignVars dv;
            dv.Patm = 101325;
            StateIn s{t(rng), 0, 0, rh(rng), 0};
            float pq = 0, rou = 0, tl = 0;
            AirState(dv, 9, s.t, s.ts, s.i, s.fi, s.d, pq, rou, tl);
            v.push_back(s);
        }
        return v;
    }();
    return states;
}

// Processor seconds of one SatPressure call, over the temperatures of the random states (the
// fastest of several passes).
double SatPressureSeconds() {
    static const double seconds = [] {
        std::vector<std::pair<float, float>> xs;
        for (const auto& s : RandomStates()) {
            float T = 0;
            StoreSng(T, double(s.t) + 273.15);
            xs.emplace_back(s.t, T);
        }
        double best = 1e9;
        constexpr int kPasses = 400;
        for (int rep = 0; rep < 7; ++rep) {
            double sum = 0;
            const double t0 = ThreadCpuSeconds();
            for (int pass = 0; pass < kPasses; ++pass)
                for (const auto& [x, T] : xs) {
                    auto p = SatPressure(x, T);
                    benchmark::DoNotOptimize(p);
                    sum += p.value_or(0);
                }
            benchmark::DoNotOptimize(sum);
            best = std::min(best, (ThreadCpuSeconds() - t0) / double(kPasses * xs.size()));
        }
        return best;
    }();
    return seconds;
}

// Solves the given states in turn; `make` fills the fields of one solve from a state.
template <bool kDescent = false, class Make>
void Solve(benchmark::State& state, int16_t flag, const std::vector<StateIn>& states, float patm, Make make) {
    const double satSeconds = SatPressureSeconds();
    DesignVars dv;
    dv.Patm = patm;
    long rounds = 0, evaluations = 0, solves = 0;
    size_t k = 0;
    const double t0 = ThreadCpuSeconds();
    for (auto _ : state) {
        const StateIn& s = states[k];
        k = k + 1 == states.size() ? 0 : k + 1;
        float t = s.t, ts = 0, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
        make(s, ts, i, fi, d);
        if constexpr (kDescent) {
            const reference::Report rep = reference::AirState(dv, flag, t, ts, i, fi, d, pq, rou, tl);
            rounds += rep.rounds;
            evaluations += rep.rounds;
        } else {
            const AirStateReport rep = AirState(dv, flag, t, ts, i, fi, d, pq, rou, tl);
            rounds += rep.rounds;
            evaluations += rep.evaluations;
        }
        ++solves;
        benchmark::DoNotOptimize(ts);
    }
    const double perSolve = (ThreadCpuSeconds() - t0) / double(std::max(solves, 1L));
    state.counters["rounds"] = double(rounds) / double(std::max(solves, 1L));
    state.counters["evaluations"] = double(evaluations) / double(std::max(solves, 1L));
    state.counters["sat_calls"] = perSolve / satSeconds;
}

const std::vector<StateIn>& One(StateIn s) {
    static std::vector<StateIn> v(1);
    v[0] = s;
    return v;
}

void BM_AirState_WetBulb(benchmark::State& st) {
    Solve(st, 3, One({34, 28.3f, 0, 0, 0}), 101325,
          [](const StateIn& s, float& ts, float&, float&, float&) { ts = s.ts; });
}
void BM_AirState_Enthalpy(benchmark::State& st) {
    Solve(st, 5, One({34, 0, 90.7f, 0, 0}), 101325,
          [](const StateIn& s, float&, float& i, float&, float&) { i = s.i; });
}
void BM_AirState_Humidity(benchmark::State& st) {
    Solve(st, 9, One({34, 0, 0, 65, 0}), 101325,
          [](const StateIn& s, float&, float&, float& fi, float&) { fi = s.fi; });
}
void BM_AirState_Moisture(benchmark::State& st) {
    Solve(st, 17, One({34, 0, 0, 0, 21.994f}), 101325,
          [](const StateIn& s, float&, float&, float&, float& d) { d = s.d; });
}

void BM_AirState_RandomWetBulb(benchmark::State& st) {
    Solve(st, 3, RandomStates(), 101325,
          [](const StateIn& s, float& ts, float&, float&, float&) { ts = s.ts; });
}
void BM_AirState_RandomEnthalpy(benchmark::State& st) {
    Solve(st, 5, RandomStates(), 101325, [](const StateIn& s, float&, float& i, float&, float&) { i = s.i; });
}
void BM_AirState_RandomHumidity(benchmark::State& st) {
    Solve(st, 9, RandomStates(), 101325,
          [](const StateIn& s, float&, float&, float& fi, float&) { fi = s.fi; });
}
void BM_AirState_RandomMoisture(benchmark::State& st) {
    Solve(st, 17, RandomStates(), 101325,
          [](const StateIn& s, float&, float&, float&, float& d) { d = s.d; });
}

void BM_Descent_RandomEnthalpy(benchmark::State& st) {
    Solve<true>(st, 5, RandomStates(), 101325,
                [](const StateIn& s, float&, float& i, float&, float&) { i = s.i; });
}
void BM_Descent_RandomHumidity(benchmark::State& st) {
    Solve<true>(st, 9, RandomStates(), 101325,
                [](const StateIn& s, float&, float&, float& fi, float&) { fi = s.fi; });
}
void BM_Descent_RandomMoisture(benchmark::State& st) {
    Solve<true>(st, 17, RandomStates(), 101325,
                [](const StateIn& s, float&, float&, float&, float& d) { d = s.d; });
}

// Hot humid air whose descent steps across the band (the wet bulb is then refined between the two
// candidates), and a very long descent (2276 rounds: 500 °C air kept unsaturated by a high
// pressure), which the round-by-round search would pay in full.
void BM_AirState_SteppedAcross_HotHumid(benchmark::State& st) {
    Solve(st, 17, One({45, 0, 0, 0, 57.9356f}), 101325,
          [](const StateIn& s, float&, float&, float&, float& d) { d = s.d; });
}
void BM_AirState_LongDescent(benchmark::State& st) {
    Solve(st, 9, One({500, 0, 0, 0, 0}), 1e9f,
          [](const StateIn& s, float&, float&, float& fi, float&) { fi = s.fi; });
}

void BM_SatPressure(benchmark::State& state) {
    float x = 20;
    for (auto _ : state) {
        auto p = SatPressure(x, 293.15f);
        benchmark::DoNotOptimize(p);
    }
    state.counters["sat_calls"] = 1;
    state.counters["sat_ns_measured"] = SatPressureSeconds() * 1e9;
}

} // namespace

BENCHMARK(BM_SatPressure);
BENCHMARK(BM_AirState_WetBulb);
BENCHMARK(BM_AirState_Enthalpy);
BENCHMARK(BM_AirState_Humidity);
BENCHMARK(BM_AirState_Moisture);
BENCHMARK(BM_AirState_RandomWetBulb);
BENCHMARK(BM_AirState_RandomEnthalpy);
BENCHMARK(BM_AirState_RandomHumidity);
BENCHMARK(BM_AirState_RandomMoisture);
BENCHMARK(BM_Descent_RandomEnthalpy);
BENCHMARK(BM_Descent_RandomHumidity);
BENCHMARK(BM_Descent_RandomMoisture);
BENCHMARK(BM_AirState_SteppedAcross_HotHumid);
BENCHMARK(BM_AirState_LongDescent);
