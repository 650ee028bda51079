// One physical rating of the main window's design coil (8 rows, wet), beside the coil check of
// bench_coil: the figure a selection multiplies by the number of coils it rates.
#include <benchmark/benchmark.h>

#include "physics/PhysicalRating.h"

using namespace quelvane;

namespace {

physics::RatingInputs DesignCoil(int rows, double d1) {
    physics::RatingInputs in;
    in.B1 = 1000;
    in.H1 = 760;
    in.Qty = 1;
    in.Row = rows;
    in.FP = 2.6;
    in.FT = 0.15;
    in.OD = 15.88;
    in.PT = 0.45;
    in.PD = 38;
    in.RD = 32.91;
    in.Fl = 1;
    in.tubesPerRow = 20;
    in.t1 = 34;
    in.d1 = d1;
    in.patm = 101325;
    in.airflow = 6000;
    in.tw1 = 7;
    in.waterMass = 5.28465;
    return in;
}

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
