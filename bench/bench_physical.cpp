// One physical rating of the main window's design coil (8 rows, wet), beside the coil check of
// bench_coil: the figure a selection multiplies by the number of coils it rates.
#include <benchmark/benchmark.h>

#include "physics/PhysicalRating.h"

#include "../tests/core/Duties.h"

using namespace quelvane;

namespace {

using fixtures::DesignCoil;

void BM_PhysicalRatingWet(benchmark::State& state) {
    const physics::RatingInputs in = DesignCoil(static_cast<int>(state.range(0)), 21.994);
    for (auto _ : state)
        benchmark::DoNotOptimize(physics::RateCoil(in));
}
BENCHMARK(BM_PhysicalRatingWet)->Arg(4)->Arg(8);

// Partly dry: 10 g/kg entering, the first rows stay above the dew point.
void BM_PhysicalRatingPartlyDry(benchmark::State& state) {
    const physics::RatingInputs in = DesignCoil(8, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(physics::RateCoil(in));
}
BENCHMARK(BM_PhysicalRatingPartlyDry);

} // namespace
