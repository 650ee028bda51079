#include "analysis/Process.h"

#include <algorithm>
#include <cmath>

#include "air/AirState.h"
#include "analysis/Reach.h"
#include "numbers/Guarded.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

// A figure kept as a single: empty when its step failed or the value does not fit.
std::optional<float> Figure(const StepGuard& g, double v) {
    if (!g.Ok()) return std::nullopt;
    return ToSng(v);
}

std::optional<ProcessPoint> Point(double t, double d, double i) {
    auto ft = ToSng(t), fd = ToSng(d), fi = ToSng(i);
    if (!ft || !fd || !fi) return std::nullopt;
    return ProcessPoint{*ft, *fd, *fi};
}

// The straight process line on the t–d plane beyond state 2, measured by u, the kelvins below t2:
// t = t2 − u, d = d2 − u · slope with slope = (d1 − d2)/(t1 − t2). Measured from state 2 so that
// states far apart lose no digits near the leaving state.
struct Line {
    double t2, d2, slope, patm;
    double T(double u) const { return t2 - u; }
    double D(double u) const { return d2 - u * slope; }
    // Saturation moisture minus the line's moisture: positive while the line lies below saturation.
    std::optional<double> Gap(double u) const {
        auto ds = MoistureAt(T(u), 1.0, patm);
        if (!ds) return std::nullopt;
        return *ds - D(u);
    }
};

// Where the line, continued beyond state 2, first meets saturation (u of that point). Steps of
// 0.2 K (at most 20000 of them) find the first sign change, bisection then pins it down. The gap
// is convex in u (saturation moisture is convex in t, the line straight), so a line that meets
// saturation at all crosses it within a step unless it only grazes it.
std::optional<double> AdpDistance(const Line& line, AdpMiss& why) {
    auto at2 = line.Gap(0.0);
    if (!at2) {
        why = AdpMiss::NoSaturation;
        return std::nullopt;
    }
    // Within a unit of the last shown digit of d, on either side: the leaving air is saturated
    // and is its own apparatus dew point.
    if (*at2 < -kSaturationSlack) {
        why = AdpMiss::BeyondSaturation;
        return std::nullopt;
    }
    if (*at2 <= kSaturationSlack) return 0.0;
    const double span = line.t2 - kAdpLowestT;
    const int steps = 20000;
    const double step = std::max(0.2, span / steps);
    double prev = 0.0;
    for (int k = 1; k <= steps && prev < span; ++k) {
        const double u = std::min(k * step, span);
        if (line.D(u) < 0) break;
        auto gap = line.Gap(u);
        if (!gap) {
            why = AdpMiss::NoSaturation;
            return std::nullopt;
        }
        if (*gap <= 0) {
            double lo = prev, hi = u;
            for (int n = 0; n < 60 && hi - lo > 1e-10; ++n) {
                double mid = 0.5 * (lo + hi);
                auto g = line.Gap(mid);
                if (g && *g > 0)
                    lo = mid;
                else
                    hi = mid;
            }
            return hi;
        }
        prev = u;
    }
    why = AdpMiss::MissesSaturation;
    return std::nullopt;
}

} // namespace

const char* AdpMissText(AdpMiss m) {
    switch (m) {
    case AdpMiss::None:
        return "";
    case AdpMiss::NotCooled:
        return "the air is not cooled (t2 is not below t1), so the line does not run towards saturation";
    case AdpMiss::BeyondSaturation:
        return "the leaving state lies beyond saturation";
    case AdpMiss::MissesSaturation:
        return "continued beyond the leaving state, the process line reaches zero moisture content "
               "without meeting saturation";
    case AdpMiss::NoSaturation:
        return "saturation has no value at this atmospheric pressure";
    }
    return "";
}

const char* AdpMissTextZh(AdpMiss m) {
    switch (m) {
    case AdpMiss::None:
        return "";
    case AdpMiss::NotCooled:
        return "空气未被冷却，过程线不通向饱和线";
    case AdpMiss::BeyondSaturation:
        return "出风状态超出饱和线";
    case AdpMiss::MissesSaturation:
        return "过程线延长后未与饱和线相交";
    case AdpMiss::NoSaturation:
        return "此大气压力下饱和线无值";
    }
    return "";
}

ProcessAnalysis AnalyseProcess(const DesignVars& dv, const CheckResult& r) {
    ProcessAnalysis a;
    a.patm = dv.Patm;
    a.entering = {dv.t1, dv.d1, dv.i1};
    a.leaving = {dv.t2, dv.d2, dv.i2};
    a.ts1 = dv.ts1;
    a.ts2 = dv.ts2;
    const double t1 = dv.t1, d1 = dv.d1, i1 = dv.i1, t2 = dv.t2, d2 = dv.d2, i2 = dv.i2;
    const double patm = dv.Patm;

    // Air mass flow, kg/s, as the check's capacity takes it.
    const double m = double(dv.G) * double(dv.rou1) / 3600;
    if (auto f = ToSng(m)) a.airMassKgS = *f;

    // Apparatus dew point: the line from state 1 through state 2, continued, meets saturation.
    if (!(t1 > t2)) {
        a.adpMiss = AdpMiss::NotCooled;
    } else {
        const Line line{t2, d2, (d1 - d2) / (t1 - t2), patm};
        if (auto u = AdpDistance(line, a.adpMiss)) {
            const double t = line.T(*u);
            auto d = MoistureAt(t, 1.0, patm);
            if (d) a.adp = Point(t, *d, EnthalpyOf(t, *d));
            if (!a.adp) a.adpMiss = AdpMiss::NoSaturation;
        }
    }
    if (a.adp) {
        StepGuard g;
        const double ta = a.adp->t;
        double bf = g.Div(t2 - ta, t1 - ta);
        a.bypassFactor = Figure(g, bf);
        a.contactFactor = Figure(g, 1 - bf);
    }
    {
        StepGuard g;
        a.contactFactorE = Figure(g, 1 - g.Div(t2 - double(dv.ts2), t1 - double(dv.ts1)));
    }

    // Capacity split along 1 → (t2, d1) → 2 of the solver's enthalpy formula: the sensible part
    // cools at the entering moisture content, the latent part condenses at the leaving dry bulb.
    {
        StepGuard g;
        double sensible = g.Finite(m * (1.01 + 0.001 * d1 * 1.84) * (t1 - t2));
        double latent = g.Finite(m * 0.001 * (d1 - d2) * (2501 + 1.84 * t2));
        a.sensibleKw = Figure(g, sensible);
        a.latentKw = Figure(g, latent);
        double ratio = g.Div(sensible, sensible + latent);
        a.shr = Figure(g, ratio);
    }
    {
        StepGuard g;
        a.requiredKw = Figure(g, g.Finite(m * (i1 - i2)));
    }
    {
        // Water drained: the moisture the air gives up, kg/h; none when the air is not dried.
        StepGuard g;
        double kgh = g.Finite(m * (d1 - d2) / 1000 * 3600);
        a.condensateKgH = Figure(g, kgh > 0 ? kgh : 0.0);
    }

    // The coil reaches TAch. On the process line (a mixing line of entering and apparatus air, so
    // moisture and enthalpy change in proportion to the dry bulb) the state there and its capacity.
    // No air leaves a coil colder than the water entering it or beyond saturation: 2' lies no
    // lower than Tw1, and where the line there would lie beyond saturation it is saturated air at
    // that dry bulb. No coil takes more from the air than cooling it to the water temperature and
    // drying it to saturation there; air drier than saturated air at Tw1 keeps its moisture. The
    // delivered capacity is therefore at most m·(i1 − i(Tw1, min(d1, d_sat(Tw1)))).
    {
        StepGuard g;
        const double tach = std::max(double(r.TAch), double(dv.Tw1));
        double s = g.Div(t1 - tach, t1 - t2);
        double d = d1 + s * (d2 - d1), i = i1 + s * (i2 - i1);
        if (g.Ok()) {
            if (auto ds = MoistureAt(tach, 1.0, patm); ds && d > *ds) {
                d = *ds;
                i = EnthalpyOf(tach, d);
            } else if (d < 0) { // a line continued past dry air
                d = 0;
                i = EnthalpyOf(tach, d);
            }
        }
        double delivered = g.Finite(m * (i1 - i));
        if (auto dw = MoistureAt(dv.Tw1, 1.0, patm))
            delivered = std::min(delivered, g.Finite(m * (i1 - EnthalpyOf(dv.Tw1, std::min(d1, *dw)))));
        if (g.Ok()) {
            a.achievable = Point(tach, d, i);
            a.deliveredKw = Figure(g, delivered);
        }
    }

    // The chilled-water inlet temperature on the saturation curve: the coldest the coil surface
    // can bring the air.
    if (auto d = MoistureAt(dv.Tw1, 1.0, patm)) a.waterInlet = Point(dv.Tw1, *d, EnthalpyOf(dv.Tw1, *d));

    // The driest state the water can give at the leaving dry bulb.
    if (auto d = DriestReachable(t1, d1, t2, dv.Tw1, patm))
        a.driestReachable = Point(t2, *d, EnthalpyOf(t2, *d));
    return a;
}

namespace {
std::string Shown(const std::optional<float>& v, int decimals) {
    return v ? RoundStr(*v, decimals) : std::string("—");
}
} // namespace

std::vector<std::string> AnalysisLinesZh(const ProcessAnalysis& a) {
    std::vector<std::string> v;
    if (a.adp)
        v.push_back("机器露点 ADP: " + RoundStr(a.adp->t, 2) + "℃, " + RoundStr(a.adp->d, 3) + " g/kg");
    else
        v.push_back("机器露点 ADP: 无（" + std::string(AdpMissTextZh(a.adpMiss)) + "）");
    v.push_back("旁通系数 BF: " + Shown(a.bypassFactor, 3) + "  接触系数: " + Shown(a.contactFactor, 3));
    v.push_back("接触系数 E′: " + Shown(a.contactFactorE, 3));
    v.push_back("显热比 SHR: " + Shown(a.shr, 3));
    v.push_back("显热量: " + Shown(a.sensibleKw, 1) + " kW  潜热量: " + Shown(a.latentKw, 1) + " kW");
    v.push_back("需要冷量: " + Shown(a.requiredKw, 1) + " kW");
    v.push_back("凝结水量: " + Shown(a.condensateKgH, 1) + " kg/h");
    if (a.achievable)
        v.push_back("可达出风: " + RoundStr(a.achievable->t, 2) + "℃, " + RoundStr(a.achievable->d, 3) +
                    " g/kg, " + RoundStr(a.achievable->i, 2) + " kJ/kg");
    else
        v.push_back("可达出风: —");
    v.push_back("实际冷量: " + Shown(a.deliveredKw, 1) + " kW");
    if (a.Unreachable())
        v.push_back("最干可达: " + RoundStr(a.driestReachable->t, 2) + "℃, " +
                    RoundStr(ShownReach(a.driestReachable->d), 3) + " g/kg（出风含湿量达不到）");
    return v;
}

} // namespace quelvane
