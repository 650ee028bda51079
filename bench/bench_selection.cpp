// Selection over the whole default family for one duty: coils rated per second (geometry, the
// water-velocity solve and the check of each coil, the review of those that keep the limits, the
// ranking) and the time of one selection.
#include <benchmark/benchmark.h>

#include "selection/Selection.h"

#include "../tests/core/Duties.h"

using namespace quelvane;

namespace {

using fixtures::OfficeDuty;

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

// The physical basis (the default): one check and one physical rating per coil rated, rows below a
// coil that misses the duty skipped.
void BM_SelectOfficeDutyPhysical(benchmark::State& state) {
    Run(state, OfficeDuty({WaterSide::LeavingTemperature, 12}));
}
BENCHMARK(BM_SelectOfficeDutyPhysical)->Unit(benchmark::kMillisecond);

// The method's basis. Tw2 12 °C: two checks per coil (the two 0.01 m/s steps around the solved velocity).
void BM_SelectOfficeDutyLeavingWater(benchmark::State& state) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12});
    in.basis = SelectionBasis::Method;
    Run(state, in);
}
BENCHMARK(BM_SelectOfficeDutyLeavingWater)->Unit(benchmark::kMillisecond);

// The velocity given: one check per coil.
void BM_SelectOfficeDutyVelocity(benchmark::State& state) {
    SelectionInput in = OfficeDuty({WaterSide::Velocity, 1.5});
    in.basis = SelectionBasis::Method;
    Run(state, in);
}
BENCHMARK(BM_SelectOfficeDutyVelocity)->Unit(benchmark::kMillisecond);

} // namespace
