// Selection over a family for one duty: coils rated per second (geometry, the water-velocity solve,
// the check and the physical rating of each coil, the review of those that keep the limits, the
// ranking) and the time of one selection, wall and CPU of the whole process (both threads).
//
// Side by side in one run: the family as it stood (1 .. 8 rows, up to six coils, no shape limits)
// and the family with the shapes a shop builds (1 .. 12 rows, at most two coils, 4 : 1, 300 mm),
// each with pruning (coils that provably cannot pass are not rated: fewer rows below a coil that
// misses the duty or settles slower than the velocity range, velocities beyond the range by more
// than a step found without a rating) and without (every coil's flow settled and rated).
// Each coil's flow is settled on the leaving water by one search on the flow (the leaving water
// held) and the nearest 0.01 m/s step rated; the earlier settling rated the coil again at each
// step of a fixed-point iteration (two to four ratings more): to compare with it, build this file
// against that revision's core and run both one after the other.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "selection/Selection.h"

#include "../tests/core/Duties.h"

using namespace quelvane;

namespace {

using fixtures::OfficeDuty;

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Run(benchmark::State& state, const SelectionInput& in) {
    size_t rated = 0, offered = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        SelectionResult r = RunSelection(in);
        cpu += ProcessCpuSeconds() - c0;
        rated += r.rated;
        offered = r.offered.size();
        benchmark::DoNotOptimize(r.offered.data());
    }
    const double n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(rated)); // items/s: coils rated per second
    state.counters["rated"] = static_cast<double>(rated) / n;
    state.counters["offered"] = static_cast<double>(offered);
    state.counters["process_cpu_s"] = cpu / n;
}

// The family as it stood before the shapes: 1 .. 8 rows, up to six coils of any shape.
SelectionInput AsItStood(SelectionInput in) {
    in.limits.rows = {0, 1, 2, 3, 4, 5};
    in.limits.qtyMax = 6;
    in.limits.aspectMax = 1e9;
    in.limits.heightMin = 0;
    in.rank = RankBy::Surface;
    return in;
}

// Arguments: family (0 as it stood, 1 with the shapes), tubes (0 the default 15.88 mm, 1 all three
// families), pruning (0 off, 1 on).
void BM_SelectOfficeDutyPhysical(benchmark::State& state) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12});
    if (state.range(0) == 0) in = AsItStood(in);
    if (state.range(1) == 1) in.limits.tubes = {0, 1, 2};
    in.prune = state.range(2) == 1;
    Run(state, in);
}
BENCHMARK(BM_SelectOfficeDutyPhysical)
    ->ArgNames({"shapes", "tubes3", "prune"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The method's basis. Tw2 12 °C: two checks per coil (the two 0.01 m/s steps around the solved velocity).
void BM_SelectOfficeDutyLeavingWater(benchmark::State& state) {
    SelectionInput in = OfficeDuty({WaterSide::LeavingTemperature, 12});
    in.basis = SelectionBasis::Method;
    Run(state, in);
}
BENCHMARK(BM_SelectOfficeDutyLeavingWater)->Unit(benchmark::kMillisecond)->UseRealTime();

// The velocity given: one check per coil.
void BM_SelectOfficeDutyVelocity(benchmark::State& state) {
    SelectionInput in = OfficeDuty({WaterSide::Velocity, 1.5});
    in.basis = SelectionBasis::Method;
    Run(state, in);
}
BENCHMARK(BM_SelectOfficeDutyVelocity)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
