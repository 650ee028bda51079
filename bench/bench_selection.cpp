// Selection over the whole default family for one duty: coils rated per second (geometry, the
// water-velocity solve and the check of each coil, the review of those that keep the limits, the
// ranking) and the time of one selection.
#include <benchmark/benchmark.h>

#include "selection/Selection.h"

using namespace quelvane;

namespace {

// The office duty: 10 000 m³/h from 27 / 19.5 °C to 14 / 13.5 °C, water side as given.
SelectionInput OfficeDuty(WaterSpec water) {
    SelectionInput in;
    MainPanelTexts& p = in.duty;
    p.state1[0] = "27", p.state1[1] = "19.5";
    p.state2[0] = "14", p.state2[1] = "13.5";
    p.known1 = {true, true, false, false, false, false};
    p.known2 = {true, true, false, false, false, false};
    p.airflow = "10000";
    p.tw1 = "7";
    in.water = water;
    return in;
}

void Run(benchmark::State& state, const SelectionInput& in) {
    size_t rated = 0, offered = 0;
    for (auto _ : state) {
        SelectionResult r = RunSelection(in);
        rated += r.rated;
        offered = r.offered.size();
        benchmark::DoNotOptimize(r.offered.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(rated)); // items/s: coils rated per second
    state.counters["rated"] = static_cast<double>(rated) / static_cast<double>(state.iterations());
    state.counters["offered"] = static_cast<double>(offered);
}

// Tw2 12 °C: two checks per coil (the two 0.01 m/s steps around the solved velocity).
void BM_SelectOfficeDutyLeavingWater(benchmark::State& state) {
    Run(state, OfficeDuty({WaterSide::LeavingTemperature, 12}));
}
BENCHMARK(BM_SelectOfficeDutyLeavingWater)->Unit(benchmark::kMillisecond);

// The velocity given: one check per coil.
void BM_SelectOfficeDutyVelocity(benchmark::State& state) {
    Run(state, OfficeDuty({WaterSide::Velocity, 1.5}));
}
BENCHMARK(BM_SelectOfficeDutyVelocity)->Unit(benchmark::kMillisecond);

} // namespace
