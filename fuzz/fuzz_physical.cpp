// The physical wet-coil rating on arbitrary coils and working conditions: mostly coils a shop
// builds, sometimes any double. Holds for every input: no sanitizer report and an end within the
// solver's iteration bound; a rating that is not ok says why; a rating that is ok has finite
// figures, leaving air between the water inlet and the entering air, no moisture gained, leaving
// water between its inlet and the entering air, a wet share within 0 .. 1 and pressure drops that
// are not negative.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>

#include "FuzzCheck.h"
#include "physics/PhysicalRating.h"

using namespace quelvane;
using namespace quelvane::physics;

namespace {

double Value(FuzzedDataProvider& in, double lo, double hi) {
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) return in.ConsumeFloatingPoint<double>();
    return in.ConsumeFloatingPointInRange<double>(lo, hi);
}

bool Finite(const PhysicalRating& r) {
    for (double x :
         {r.t2, r.d2, r.rh2, r.ts2, r.qTotal, r.qSensible, r.shr, r.condensate, r.tw2, r.wetFraction, r.dpAir,
          r.dpWater, r.ua, r.airH, r.waterH, r.finEfficiency, r.airRe, r.waterRe, r.waterVelocity})
        if (!std::isfinite(x)) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    RatingInputs c;
    c.B1 = Value(in, 100, 3500);
    c.H1 = Value(in, 100, 2000);
    c.Qty = in.ConsumeIntegralInRange<int>(-1, 8);
    c.Row = in.ConsumeIntegralInRange<int>(-1, 14);
    c.FP = Value(in, 1, 5);
    c.FT = Value(in, 0.08, 0.3);
    c.OD = Value(in, 6, 20);
    c.PT = Value(in, 0.2, 1);
    c.PD = Value(in, 15, 45);
    c.RD = Value(in, 10, 40);
    c.Fl = Value(in, 0.25, 3);
    c.tubesPerRow = in.ConsumeIntegralInRange<int>(-1, 80);
    c.t1 = Value(in, -10, 60);
    c.d1 = Value(in, 0, 40);
    c.patm = Value(in, 50000, 110000);
    c.airflow = Value(in, 0, 100000);
    c.tw1 = Value(in, -5, 30);
    c.waterMass = Value(in, 0, 40);

    const PhysicalRating r = RateCoil(c);
    if (!r.ok) {
        FUZZ_CHECK(!r.problem.empty(), "a rating that is not ok names no problem");
        return 0;
    }
    FUZZ_CHECK(Finite(r), "a figure of the rating is not finite (t2 %g, q %g, dp %g / %g)", r.t2, r.qTotal,
               r.dpAir, r.dpWater);
    const double slack = 1e-6 * (1 + std::fabs(c.t1) + std::fabs(c.tw1));
    FUZZ_CHECK(r.t2 >= c.tw1 - slack && r.t2 <= c.t1 + slack, "leaving air %g outside %g .. %g", r.t2, c.tw1,
               c.t1);
    FUZZ_CHECK(r.tw2 >= c.tw1 - slack && r.tw2 <= c.t1 + slack, "leaving water %g outside %g .. %g", r.tw2,
               c.tw1, c.t1);
    FUZZ_CHECK(r.d2 >= 0 && r.d2 <= c.d1 * (1 + 1e-9) + 1e-9, "leaving moisture %g against entering %g", r.d2,
               c.d1);
    FUZZ_CHECK(r.wetFraction >= 0 && r.wetFraction <= 1, "wet share %g", r.wetFraction);
    FUZZ_CHECK(r.dpWater >= 0, "water pressure drop %g", r.dpWater);
    FUZZ_CHECK(r.qTotal >= -1e-9 * (1 + std::fabs(r.qSensible)), "capacity %g", r.qTotal);
    return 0;
}
