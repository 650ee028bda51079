// Geometry plus check of the main window's default coil and design air states.
#include <benchmark/benchmark.h>

#include "coil/Coil.h"

using namespace quelvane;

namespace {

// The inputs each benchmark starts from: one 8-row coil of 1000 × 760 mm at 6000 air flow, 7 °C
// water, air from 34 °C to 13 °C given by temperature, enthalpy and moisture.
DesignVars DefaultInputs() {
    DesignVars dv;
    dv.B1 = 1000;
    dv.H1 = 760;
    dv.Qty = 1;
    dv.Row = 8;
    dv.FP = 2.6f;
    dv.FT = 0.15f;
    dv.Fl = 1.0f;
    dv.OD = 15.88f;
    dv.PT = 0.45f;
    dv.PD = 38;
    dv.RD = 32.91f;
    dv.G = 6000;
    dv.Tw1 = 7;
    dv.Vw = 1.5f;
    dv.t1 = 34;
    dv.i1 = 90.7f;
    dv.d1 = 21.994f;
    dv.rou1 = 1.15f;
    dv.t2 = 13;
    dv.i2 = 35.5f;
    dv.d2 = 8.859f;
    return dv;
}

void BM_GeometryAndCheck(benchmark::State& state) {
    const DesignVars inputs = DefaultInputs();
    for (auto _ : state) {
        // A fresh copy each iteration, so every round starts from the same inputs, whatever the
        // previous round's calls wrote into the record.
        DesignVars dv = inputs;
        BLQ_Geometry(dv, "6000");
        CheckResult r = BLQ_Check(dv);
        benchmark::DoNotOptimize(r.SafetyFactor);
        benchmark::DoNotOptimize(dv.Tw2);
    }
}
BENCHMARK(BM_GeometryAndCheck);

void BM_Geometry(benchmark::State& state) {
    const DesignVars inputs = DefaultInputs();
    for (auto _ : state) {
        DesignVars dv = inputs;
        BLQ_Geometry(dv, "6000");
        benchmark::DoNotOptimize(dv.NetFaceRatio);
    }
}
BENCHMARK(BM_Geometry);

void BM_Check(benchmark::State& state) {
    DesignVars inputs = DefaultInputs();
    // The geometry is worked out once, outside the timed loop, so that the timing covers the check
    // alone.
    BLQ_Geometry(inputs, "6000");
    for (auto _ : state) {
        DesignVars dv = inputs;
        CheckResult r = BLQ_Check(dv);
        benchmark::DoNotOptimize(r.SafetyFactor);
    }
}
BENCHMARK(BM_Check);

} // namespace
