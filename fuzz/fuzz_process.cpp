// The process analysis and the chart's geometry over arbitrary states, flows and pressures: mostly
// air a coil sees, sometimes any single-precision value. Holds for every input: no sanitizer
// report and an end within the search's bound; an apparatus dew point lies on saturation and on
// the process line's side of state 2; every figure shown is finite; every point of the chart's
// curves and process lies inside its range.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>

#include "analysis/ChartGeometry.h"
#include "FuzzCheck.h"
#include "analysis/Process.h"

using namespace quelvane;

namespace {

float Value(FuzzedDataProvider& in, float lo, float hi) {
    if (in.ConsumeIntegralInRange<int>(0, 9) == 0) {
        const float v = in.ConsumeFloatingPoint<float>();
        return std::isfinite(v) ? v : lo;
    }
    return in.ConsumeFloatingPointInRange<float>(lo, hi);
}

bool Inside(const ChartRange& r, const ChartXY& p) {
    const double e = 1e-6 * (1 + std::fabs(p.t) + std::fabs(p.d));
    return p.t >= r.tMin - e && p.t <= r.tMax + e && p.d >= r.dMin - e && p.d <= r.dMax + e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    DesignVars dv;
    dv.Patm = Value(in, 60000, 110000);
    dv.t1 = Value(in, -20, 60);
    dv.d1 = Value(in, 0, 40);
    dv.i1 = float(EnthalpyOf(dv.t1, dv.d1));
    dv.ts1 = Value(in, -20, 60);
    dv.t2 = Value(in, -20, 60);
    dv.d2 = Value(in, 0, 40);
    dv.i2 = in.ConsumeBool() ? float(EnthalpyOf(dv.t2, dv.d2)) : Value(in, -30, 150);
    dv.ts2 = Value(in, -20, 60);
    dv.G = Value(in, 0, 100000);
    dv.rou1 = Value(in, 0.5f, 1.5f);
    dv.Tw1 = Value(in, -5, 20);
    CheckResult r;
    r.TAch = Value(in, -20, 60);

    const ProcessAnalysis a = AnalyseProcess(dv, r);
    if (a.adp) {
        FUZZ_CHECK(a.adp->t <= dv.t2, "apparatus dew point %g above t2 %g", double(a.adp->t), double(dv.t2));
        auto ds = MoistureAt(a.adp->t, 1.0, dv.Patm);
        FUZZ_CHECK(ds && std::fabs(*ds - a.adp->d) <= 1e-5 * (1 + *ds), "apparatus dew point off saturation");
        FUZZ_CHECK(a.bypassFactor && *a.bypassFactor >= -1e-6f && *a.bypassFactor <= 1 + 1e-6f,
                   "bypass factor outside 0..1");
    } else {
        FUZZ_CHECK(a.adpMiss != AdpMiss::None, "no apparatus dew point and no reason");
    }
    for (const std::string& line : AnalysisLinesZh(a))
        FUZZ_CHECK(line.find("inf") == std::string::npos && line.find("nan") == std::string::npos, "shows %s",
                   line.c_str());

    std::optional<MixedState> mix;
    if (in.ConsumeBool()) mix = MixedState{Value(in, -20, 60), 0, Value(in, 0, 40)};
    const ChartScene s = BuildChart(dv.Patm, &a, mix);
    for (const auto* curves : {&s.humidity, &s.enthalpy})
        for (const ChartCurve& c : *curves)
            for (const ChartXY& p : c.points)
                FUZZ_CHECK(Inside(s.range, p), "curve point %g, %g outside the chart", p.d, p.t);
    for (const auto* line : {&s.process, &s.extension})
        for (const ChartXY& p : *line)
            FUZZ_CHECK(Inside(s.range, p), "process point %g, %g outside the chart", p.d, p.t);

    const double d = in.ConsumeFloatingPointInRange<double>(s.range.dMin, s.range.dMax);
    const double t = in.ConsumeFloatingPointInRange<double>(s.range.tMin, s.range.tMax);
    if (auto read = ReadChartPoint(d, t, dv.Patm))
        FUZZ_CHECK(std::isfinite(read->ts) && std::isfinite(read->i) && read->fi <= 100.1f, "readout %g %g",
                   d, t);
    return 0;
}
