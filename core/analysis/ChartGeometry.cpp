#include "analysis/ChartGeometry.h"

#include <algorithm>
#include <cmath>

#include "air/AirState.h"
#include "analysis/Reach.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

constexpr double kTStep = 0.25; // °C between the points of a humidity curve
constexpr double kDStep = 0.1;  // g/kg between the points of an enthalpy line
constexpr double kLowestT = -100, kHighestT = 200, kHighestD = 500;

// Dry bulb of constant enthalpy i at moisture d, the solver's enthalpy formula solved for t:
// i = 1.01·t + 0.001·d·(2501 + 1.84·t)  ⇒  t = (i − 2.501·d) / (1.01 + 0.00184·d).
double TAtEnthalpy(double i, double d) {
    return (i - 0.001 * d * 2501) / (1.01 + 0.001 * d * 1.84);
}

std::vector<double> Ticks(double lo, double hi, double step) {
    std::vector<double> v;
    for (double x = std::ceil(lo / step) * step; x <= hi + 1e-9; x += step)
        v.push_back(x);
    return v;
}

// A humidity curve from tMin upwards until it leaves the chart on the right, ending exactly at
// the edge.
ChartCurve HumidityCurve(double phi, const ChartRange& r, double patm) {
    ChartCurve c;
    c.value = phi * 100;
    std::optional<ChartXY> prev;
    const int n = static_cast<int>(std::ceil((r.tMax - r.tMin) / kTStep));
    for (int k = 0; k <= n; ++k) {
        const double t = std::min(r.tMin + k * kTStep, r.tMax);
        auto d = MoistureAt(t, phi, patm);
        if (!d) break;
        if (*d > r.dMax) {
            if (prev) {
                // Bisection for the dry bulb where the curve crosses the right edge.
                double lo = prev->t, hi = t;
                for (int j = 0; j < 40; ++j) {
                    double mid = 0.5 * (lo + hi);
                    auto dm = MoistureAt(mid, phi, patm);
                    if (dm && *dm <= r.dMax)
                        lo = mid;
                    else
                        hi = mid;
                }
                c.points.push_back({r.dMax, lo});
            }
            break;
        }
        prev = ChartXY{*d, t};
        c.points.push_back(*prev);
    }
    return c;
}

// A line of constant enthalpy where it lies in the chart and left of saturation.
ChartCurve EnthalpyLine(double i, const ChartRange& r, double patm) {
    ChartCurve c;
    c.value = i;
    const int n = static_cast<int>(std::ceil((r.dMax - r.dMin) / kDStep));
    for (int k = 0; k <= n; ++k) {
        const double d = std::min(r.dMin + k * kDStep, r.dMax);
        const double t = TAtEnthalpy(i, d);
        if (t < r.tMin || t > r.tMax) continue;
        auto ds = MoistureAt(t, 1.0, patm);
        if (!ds || d > *ds) break;
        c.points.push_back({d, t});
    }
    return c;
}

ChartXY XY(const ProcessPoint& p) {
    return {double(p.d), double(p.t)};
}

// The part of the segment a–b inside the range (Liang–Barsky), empty when none is. A clipped end
// is worked out from the edge it lies on and the segment's end nearer to that edge, so that a
// segment from a point far outside keeps its digits inside the chart.
std::vector<ChartXY> Clipped(const ChartXY& a, const ChartXY& b, const ChartRange& r) {
    double lo = 0, hi = 1;
    int loEdge = -1, hiEdge = -1;
    const double dx = b.d - a.d, dy = b.t - a.t;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.d - r.dMin, r.dMax - a.d, a.t - r.tMin, r.tMax - a.t};
    for (int k = 0; k < 4; ++k) {
        if (!std::isfinite(p[k]) || !std::isfinite(q[k])) return {};
        if (p[k] == 0) {
            if (q[k] < 0) return {};
            continue;
        }
        const double f = q[k] / p[k];
        if (p[k] < 0 && f > lo) lo = f, loEdge = k;
        if (p[k] > 0 && f < hi) hi = f, hiEdge = k;
        if (lo > hi) return {};
    }
    auto onEdge = [&](int k, const ChartXY& end) -> ChartXY {
        if (k < 0) return end;
        if (k < 2) {
            const double d = k == 0 ? r.dMin : r.dMax;
            const ChartXY& o = std::fabs(a.d - d) < std::fabs(b.d - d) ? a : b;
            return {d, o.t + (d - o.d) * (dy / dx)};
        }
        const double t = k == 2 ? r.tMin : r.tMax;
        const ChartXY& o = std::fabs(a.t - t) < std::fabs(b.t - t) ? a : b;
        return {o.d + (t - o.t) * (dx / dy), t};
    };
    return {onEdge(loEdge, a), onEdge(hiEdge, b)};
}

std::string Fixed(double v, int decimals) {
    return PatternStr(v, decimals);
}

} // namespace

ChartRange RangeFor(const std::vector<ChartXY>& points) {
    ChartRange r;
    for (const ChartXY& p : points) {
        if (!std::isfinite(p.t) || !std::isfinite(p.d)) continue;
        const double t = std::clamp(p.t, kLowestT, kHighestT), d = std::clamp(p.d, 0.0, kHighestD);
        r.tMin = std::min(r.tMin, std::floor((t - 2) / 5) * 5);
        r.tMax = std::max(r.tMax, std::ceil((t + 2) / 5) * 5);
        r.dMax = std::max(r.dMax, std::ceil((d + 1) / 5) * 5);
    }
    return r;
}

ChartScene BuildChart(double patm, const ProcessAnalysis* a, const std::optional<MixedState>& mix) {
    ChartScene s;
    s.patm = patm;
    if (a) {
        const ChartXY p1 = XY(a->entering), p2 = XY(a->leaving);
        s.process = {p1, p2};
        s.legend = AnalysisLinesZh(*a);
        s.marks.push_back({"1", "1 进风 " + Fixed(p1.t, 1) + "℃", p1});
        s.marks.push_back({"2", "2 出风 " + Fixed(p2.t, 1) + "℃", p2});
        if (a->adp) {
            s.extension = {p2, XY(*a->adp)};
            s.extensionMeetsSaturation = true;
            s.marks.push_back({"ADP", "ADP 机器露点 " + Fixed(a->adp->t, 1) + "℃", XY(*a->adp)});
        }
        if (a->achievable)
            s.marks.push_back({"2'", "2' 可达 " + Fixed(a->achievable->t, 1) + "℃", XY(*a->achievable)});
        if (a->waterInlet)
            s.marks.push_back({"Tw1", "Tw1 进水 " + Fixed(a->waterInlet->t, 1) + "℃", XY(*a->waterInlet)});
        // An unreachable duty: the driest state the water can give at the leaving dry bulb.
        if (a->Unreachable())
            s.marks.push_back({"2*", "2* 最干可达 " + Fixed(ShownReach(a->driestReachable->d), 3) + "g/kg",
                               XY(*a->driestReachable)});
    }
    if (mix)
        s.marks.push_back({"M", "M 混合点 " + Fixed(mix->t3, 1) + "℃", {double(mix->d3), double(mix->t3)}});

    std::vector<ChartXY> shown;
    for (const ChartMark& m : s.marks)
        shown.push_back(m.at);
    s.range = RangeFor(shown);
    const ChartRange& r = s.range;

    // Without an apparatus dew point the line is continued to the chart's edge or to d = 0.
    if (a && !a->adp && s.process.size() == 2) {
        const ChartXY p1 = s.process[0], p2 = s.process[1];
        const double dt = p2.t - p1.t, dd = p2.d - p1.d;
        if (dt < 0) {
            double sEnd = (r.tMin - p1.t) / dt;
            if (dd < 0) sEnd = std::min(sEnd, (r.dMin - p1.d) / dd);
            if (dd > 0) sEnd = std::min(sEnd, (r.dMax - p1.d) / dd);
            if (std::isfinite(sEnd) && sEnd > 1) s.extension = {p2, {p1.d + sEnd * dd, p1.t + sEnd * dt}};
        }
    }

    // Only what lies inside the chart is drawn.
    if (s.process.size() == 2) s.process = Clipped(s.process[0], s.process[1], r);
    if (s.extension.size() == 2) s.extension = Clipped(s.extension[0], s.extension[1], r);

    s.tTicks = Ticks(r.tMin, r.tMax, r.tMax - r.tMin > 100 ? 10 : 5);
    const double dSpan = r.dMax - r.dMin;
    s.dTicks = Ticks(r.dMin, r.dMax, dSpan > 200 ? 20 : dSpan > 60 ? 5 : 2);
    for (int k = 1; k <= 10; ++k)
        s.humidity.push_back(HumidityCurve(k / 10.0, r, patm));
    const double iLo = EnthalpyOf(r.tMin, r.dMin), iHi = EnthalpyOf(r.tMax, r.dMax);
    const double iStep = iHi - iLo > 400 ? 50 : 10;
    for (double i = std::ceil(iLo / iStep) * iStep; i <= iHi; i += iStep) {
        ChartCurve c = EnthalpyLine(i, r, patm);
        if (c.points.size() >= 2) s.enthalpy.push_back(std::move(c));
    }
    return s;
}

std::optional<ChartReadout> ReadChartPoint(double d, double t, double patm) {
    auto ds = MoistureAt(t, 1.0, patm);
    if (!ds || d < 0 || d > *ds) return std::nullopt;
    DesignVars dv;
    if (!StoreSng(dv.Patm, patm)) return std::nullopt;
    ChartReadout r;
    if (!StoreSng(r.t, t) || !StoreSng(r.d, d)) return std::nullopt;
    float pq = 0, rou = 0, tl = 0;
    AirStateReport rep = AirState(dv, kDryBulb | kMoisture, r.t, r.ts, r.i, r.fi, r.d, pq, rou, tl);
    if (!rep.solved || !rep.converged) return std::nullopt;
    return r;
}

} // namespace quelvane
