// Coil geometry followed by the coil check, on any coil data, air states, air flow and water
// settings.
//
// Each value is the design value, any bit pattern (infinities and NaN included) or a value of the
// range engineers type, chosen by the input; the air-flow text is "6000" or the input's tail. Holds for every
// input: no sanitizer report; a field that held a finite value still does; the check reports
// exactly one outcome: completed with a pipe class and finite results, stopped with the record
// untouched, or failed at a named step 1 to 15 with a reason; the same input gives the same bits
// twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "coil/Coil.h"
#include "FuzzCheck.h"

using namespace quelvane;

namespace {

// Every single-precision field of the record, in declaration order.
std::vector<float> Floats(const DesignVars& dv) {
    return {dv.B1,  dv.H1,   dv.FP,         dv.FT,          dv.OD,           dv.PT,          dv.PD,
            dv.RD,  dv.Fl,   dv.TubeInArea, dv.TubeOutArea, dv.TubeSurfPerM, dv.FinSurfPerM, dv.SurfPerM,
            dv.Fy,  dv.Vy,   dv.Fw,         dv.FinFactor,   dv.FinPassCoef,  dv.G,           dv.Patm,
            dv.Vw,  dv.Tw1,  dv.t1,         dv.ts1,         dv.i1,           dv.fi1,         dv.d1,
            dv.pq1, dv.rou1, dv.tl1,        dv.t2,          dv.ts2,          dv.i2,          dv.fi2,
            dv.d2,  dv.pq2,  dv.rou2,       dv.tl2,         dv.Xi,           dv.K,           dv.DHg,
            dv.DHs, dv.DHw,  dv.W,          dv.Beta,        dv.Gamma,        dv.Eg,          dv.EgNeed,
            dv.Q,   dv.Tw2,  dv.PipeDia,    dv.Pqb,         dv.Pqbw,         dv.TsK,         dv.dbw};
}

// The record as raw bits, general numbers included, for the unchanged and repeatable checks.
std::vector<uint64_t> Bits(const DesignVars& dv) {
    std::vector<uint64_t> out;
    for (float f : Floats(dv)) {
        uint32_t b;
        std::memcpy(&b, &f, sizeof b);
        out.push_back(b);
    }
    for (const GeneralNum* g : {&dv.Fs, &dv.NetFaceRatio}) {
        const double v = g->Value();
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        out.push_back(b);
        out.push_back(g->IsEmpty() ? 0 : g->IsSingle() ? 1 : 2);
    }
    for (int16_t n : {dv.Qty, dv.Row, dv.TubesPerRow})
        out.push_back(static_cast<uint16_t>(n));
    return out;
}

// Each value in turn: kept (the design value the record starts from), any bit pattern, or a value
// of the range engineers type. Starting from the worked design coil lets most inputs reach the
// end of the check, and each field can still take any value.
struct Source {
    FuzzedDataProvider& in;
    float operator()(float design, float lo, float hi) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
        case 1:
            return design;
        case 2: {
            const uint32_t bits = in.ConsumeIntegral<uint32_t>();
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        default:
            return in.ConsumeFloatingPointInRange<float>(lo, hi);
        }
    }
    int16_t Int(int16_t design, int16_t lo, int16_t hi) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
        case 1:
            return design;
        case 2:
            return in.ConsumeIntegral<int16_t>();
        default:
            return in.ConsumeIntegralInRange<int16_t>(lo, hi);
        }
    }
};

void SetGeneral(FuzzedDataProvider& in, GeneralNum& g, Source& v, float lo, float hi) {
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        break; // left empty
    case 1:
        g = v(0, lo, hi);
        break;
    default:
        g = static_cast<double>(v(0, lo, hi)) * (1 + in.ConsumeProbability<double>() * 1e-9);
        break;
    }
}

struct Run {
    DesignVars dv;
    CheckResult r;
    int beforeKCalls = 0;
};

Run Check(const DesignVars& start, const std::string& airflow) {
    Run run{start, {}, 0};
    BLQ_Geometry(run.dv, airflow);
    run.r = BLQ_Check(run.dv, [&](DesignVars&) { ++run.beforeKCalls; });
    return run;
}

bool AllFinite(const std::vector<float>& v) {
    for (float f : v)
        if (!std::isfinite(f)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    Source v{in};

    // The main window's design coil and air states.
    DesignVars dv;
    dv.B1 = v(1000, 0, 5000);
    dv.H1 = v(760, 0, 3000);
    dv.Qty = v.Int(1, 0, 10);
    dv.Row = v.Int(8, 0, 10);
    dv.FP = v(2.6f, 0, 10);
    dv.FT = v(0.15f, 0, 1);
    dv.OD = v(15.88f, 0, 30);
    dv.PT = v(0.45f, 0, 2);
    dv.PD = v(38, 0, 60);
    dv.RD = v(32.91f, 0, 60);
    dv.Fl = v(1, 0, 10);
    dv.G = v(6000, 0, 100000);
    dv.t1 = v(34, -40, 100);
    dv.i1 = v(90.7f, -50, 300);
    dv.d1 = v(21.994f, 0, 100);
    dv.rou1 = v(1.15f, 0, 2);
    dv.t2 = v(13, -40, 100);
    dv.i2 = v(35.5f, -50, 300);
    dv.d2 = v(8.859f, 0, 100);
    dv.Tw1 = v(7, -10, 40);
    dv.Vw = v(1.5f, 0, 5);
    // Results of an earlier call, kept where a step fails.
    dv.TubesPerRow = v.Int(0, 0, 100);
    for (float* f : {&dv.TubeInArea, &dv.TubeOutArea, &dv.TubeSurfPerM, &dv.FinSurfPerM, &dv.SurfPerM,
                     &dv.Fy,         &dv.Vy,          &dv.Fw,           &dv.FinFactor,   &dv.FinPassCoef,
                     &dv.Xi,         &dv.K,           &dv.DHg,          &dv.DHs,         &dv.DHw,
                     &dv.W,          &dv.Beta,        &dv.Gamma,        &dv.Eg,          &dv.EgNeed,
                     &dv.Q,          &dv.Tw2,         &dv.PipeDia})
        *f = v(0, 0, 1000);
    SetGeneral(in, dv.Fs, v, 0, 1000);
    SetGeneral(in, dv.NetFaceRatio, v, 0, 1);
    const std::string airflow = in.ConsumeBool() ? std::string("6000") : in.ConsumeRemainingBytesAsString();

    const bool finiteStart =
        AllFinite(Floats(dv)) && std::isfinite(dv.Fs.Value()) && std::isfinite(dv.NetFaceRatio.Value());
    const Run a = Check(dv, airflow);
    const std::string shown = "airflow " + Quoted(airflow) + " Row " + std::to_string(dv.Row);

    if (finiteStart) {
        FUZZ_CHECK(AllFinite(Floats(a.dv)) && std::isfinite(a.dv.Fs.Value()) &&
                       std::isfinite(a.dv.NetFaceRatio.Value()),
                   "%s: a field became non-finite", shown.c_str());
    }
    switch (a.r.outcome) {
    case CheckOutcome::Completed: {
        FUZZ_CHECK(a.r.failedStep == 0 && a.r.error.empty() && a.r.errorZh.empty(),
                   "%s: completed with a failure", shown.c_str());
        static const char* const classes[] = {"DN25", "DN32", "DN40",  "DN50",
                                              "DN65", "DN80", "DN100", "Oversize"};
        bool known = false;
        for (const char* c : classes)
            known = known || a.r.PipeClass == c;
        FUZZ_CHECK(known, "%s: pipe class %s", shown.c_str(), a.r.PipeClass.c_str());
        FUZZ_CHECK(std::isfinite(a.r.TAch) && std::isfinite(a.r.DHa), "%s: non-finite result", shown.c_str());
        FUZZ_CHECK(RowCountServed(a.dv.Row), "%s: completed with an unserved row count", shown.c_str());
        FUZZ_CHECK(a.beforeKCalls == 1, "%s: water velocity hook ran %d times", shown.c_str(),
                   a.beforeKCalls);
        break;
    }
    case CheckOutcome::Stopped: {
        DesignVars geometryOnly = dv;
        BLQ_Geometry(geometryOnly, airflow);
        FUZZ_CHECK(Bits(geometryOnly) == Bits(a.dv) && a.beforeKCalls == 0,
                   "%s: a stopped check changed the record", shown.c_str());
        FUZZ_CHECK(a.dv.t1 - a.dv.t2 == 0, "%s: stopped with different dry bulbs", shown.c_str());
        break;
    }
    case CheckOutcome::Failed:
        FUZZ_CHECK(a.r.failedStep >= 1 && a.r.failedStep <= 15 && !a.r.error.empty() && !a.r.errorZh.empty(),
                   "%s: failed at step %d without a reason", shown.c_str(), a.r.failedStep);
        break;
    }

    const Run b = Check(dv, airflow);
    FUZZ_CHECK(Bits(a.dv) == Bits(b.dv) && a.r.outcome == b.r.outcome && a.r.failedStep == b.r.failedStep &&
                   a.r.PipeClass == b.r.PipeClass,
               "%s: two runs of the same input differ", shown.c_str());
    return 0;
}
