// The selection over arbitrary duties and limits, on either basis, on a small family (a few widths,
// heights, rows, fin pitches, circuits and tube sizes, one or two coils side by side). Holds for
// every input: no sanitizer report; a duty that cannot be checked offers nothing and says why;
// otherwise no more coils rated than enumerated, every coil offered keeps the size, face
// velocity, water velocity and pressure-drop limits and meets the duty on its basis (the method's
// safety factor, or the physical capacity and leaving air), the offered coils stand in the order
// of the ranking key, and an empty offer says why.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzCheck.h"
#include "numbers/NumText.h"
#include "selection/Selection.h"

using namespace quelvane;

namespace {

// A panel text: mostly a number in the range, sometimes any short text.
std::string Text(FuzzedDataProvider& in, double lo, double hi) {
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) return in.ConsumeRandomLengthString(12);
    return DblStr(RoundDbl(in.ConsumeFloatingPointInRange<double>(lo, hi), 2));
}

std::vector<int> Some(FuzzedDataProvider& in, int count) {
    std::vector<int> v{in.ConsumeIntegralInRange<int>(0, count - 1)};
    if (in.ConsumeBool()) v.push_back(in.ConsumeIntegralInRange<int>(0, count - 1));
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    SelectionInput s;
    MainPanelTexts& p = s.duty;
    if (in.ConsumeBool()) p.patm = Text(in, 60000, 110000);
    p.state1[0] = Text(in, 15, 45);
    p.state1[3] = Text(in, 5, 100);
    p.state2[0] = Text(in, 5, 30);
    p.state2[3] = Text(in, 40, 100);
    p.airflow = Text(in, 200, 3000);
    p.tw1 = Text(in, 1, 15);
    const int kind = in.ConsumeIntegralInRange<int>(0, 3);
    s.water.kind = static_cast<WaterSide>(kind);
    s.water.value = kind == 0   ? in.ConsumeFloatingPointInRange<double>(0, 25)
                    : kind == 1 ? in.ConsumeFloatingPointInRange<double>(-2, 12)
                    : kind == 2 ? in.ConsumeFloatingPointInRange<double>(-1, 100)
                                : in.ConsumeFloatingPointInRange<double>(-0.5, 3);
    SelectionLimits& L = s.limits;
    L.faceVelocityMin = in.ConsumeFloatingPointInRange<double>(0, 3);
    L.faceVelocityMax = in.ConsumeFloatingPointInRange<double>(0, 4);
    L.waterVelocityMin = in.ConsumeFloatingPointInRange<double>(0, 2);
    L.waterVelocityMax = in.ConsumeFloatingPointInRange<double>(0, 3);
    if (in.ConsumeBool()) L.airDropMax = in.ConsumeFloatingPointInRange<double>(0, 300);
    if (in.ConsumeBool()) L.waterDropMax = in.ConsumeFloatingPointInRange<double>(0, 100);
    // The small family: widths 250 .. 350 mm, heights up to 320 mm (a few of each).
    L.widthMax = in.ConsumeFloatingPointInRange<double>(200, 350);
    L.heightMax = in.ConsumeFloatingPointInRange<double>(150, 320);
    if (in.ConsumeBool()) L.casingWidth = in.ConsumeFloatingPointInRange<double>(0, 800);
    if (in.ConsumeBool()) L.casingHeight = in.ConsumeFloatingPointInRange<double>(0, 800);
    L.rows = Some(in, 6);
    L.finPitches = Some(in, 8);
    L.circuits = Some(in, 4);
    L.tubes = Some(in, static_cast<int>(SelectionTubeSizes().size()));
    L.qtyMin = in.ConsumeIntegralInRange<int>(0, 2);
    L.qtyMax = in.ConsumeIntegralInRange<int>(0, 2);
    L.margin = in.ConsumeFloatingPointInRange<double>(0, 1.5);
    s.rank = static_cast<RankBy>(in.ConsumeIntegralInRange<int>(0, 3));
    s.basis = in.ConsumeBool() ? SelectionBasis::Physical : SelectionBasis::Method;
    const bool physical = s.basis == SelectionBasis::Physical;

    const SelectionResult r = RunSelection(s);
    if (r.dutyFailed) {
        FUZZ_CHECK(r.offered.empty() && !r.dutyProblem.empty() && !r.dutyProblemZh.empty(),
                   "a duty that cannot be checked: offered %zu, problem %s", r.offered.size(),
                   Quoted(r.dutyProblem).c_str());
        return 0;
    }
    FUZZ_CHECK(r.rated <= r.enumerated, "rated %zu of %zu", r.rated, r.enumerated);
    FUZZ_CHECK(!r.offered.empty() || !r.whyNone.empty(), "nothing offered and no reason");
    for (size_t k = 0; k < r.offered.size(); ++k) {
        const RatedCoil& c = r.offered[k];
        FUZZ_CHECK(c.coil.width <= *L.widthMax && c.coil.height <= *L.heightMax, "coil %s beyond the size",
                   CoilLabel(c.coil).c_str());
        const double vy = NumVal(c.vy), vw = NumVal(c.vw);
        FUZZ_CHECK(vy >= L.faceVelocityMin - 5e-7 * (1 + vy) && vy <= L.faceVelocityMax + 5e-7 * (1 + vy),
                   "face velocity %g outside %g .. %g", vy, L.faceVelocityMin, L.faceVelocityMax);
        FUZZ_CHECK(vw >= L.waterVelocityMin - 1e-12 && vw <= L.waterVelocityMax + 1e-12,
                   "water velocity %g outside %g .. %g", vw, L.waterVelocityMin, L.waterVelocityMax);
        const double airDrop = physical ? c.pAirDrop : c.DHa, waterDrop = physical ? c.pWaterDrop : c.DHw;
        if (L.airDropMax) FUZZ_CHECK(airDrop <= *L.airDropMax, "air drop %g", airDrop);
        if (L.waterDropMax) FUZZ_CHECK(waterDrop <= *L.waterDropMax, "water drop %g", waterDrop);
        // Every offered coil meets the duty by the one verdict, without tolerance: the duty's
        // leaving state as its panel shows it.
        FUZZ_CHECK(c.verdict.pass, "coil %s offered with the verdict %s", CoilLabel(c.coil).c_str(),
                   VerdictLineEn(c.verdict).c_str());
        const double t2 = NumVal(r.duty.state2[0]), d2 = NumVal(r.duty.state2[4]);
        FUZZ_CHECK(c.design.t2 <= t2, "leaving %g °C against %g", c.design.t2, t2);
        FUZZ_CHECK(c.design.d2 <= d2, "leaving %g g/kg against %g", c.design.d2, d2);
        FUZZ_CHECK(c.design.capacity >= L.margin * c.required * (1 - 1e-12), "capacity %g below %g × %g",
                   c.design.capacity, L.margin, c.required);
        if (physical)
            FUZZ_CHECK(c.physicalOk, "coil %s offered without a physical rating", CoilLabel(c.coil).c_str());
        if (k == 0) continue;
        const RatedCoil& b = r.offered[k - 1];
        double before = 0, now = 0;
        switch (s.rank) {
        case RankBy::AirDrop:
            before = physical ? b.pAirDrop : b.DHa, now = airDrop;
            break;
        case RankBy::WaterDrop:
            before = physical ? b.pWaterDrop : b.DHw, now = waterDrop;
            break;
        case RankBy::Safety:
            before = physical ? -b.pCapacity / b.required : -b.safetyFactor;
            now = physical ? -c.pCapacity / c.required : -c.safetyFactor;
            break;
        default:
            before = b.surface, now = c.surface;
        }
        FUZZ_CHECK(before <= now * (1 + 1e-12) + 1e-12, "offered out of order at %zu: %g before %g", k,
                   before, now);
    }
    return 0;
}
