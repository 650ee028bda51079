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

// The part of the segment a–b inside the range, empty when none is. The segment is cut at one edge
// after the other; each cut puts the outside end exactly on that edge and works out its other
// coordinate from the end still inside it (the fraction of the way to the edge, at most 1, times
// the segment's other extent, so that nothing overflows). A segment from a point far outside (t = −3.4e38 °C)
// is thus first brought to the edge it crosses, and every later cut works with chart-sized
// figures: one parametrisation over the whole segment would place the crossings of all edges
// within rounding of each other and could keep the wrong one.
std::vector<ChartXY> Clipped(const ChartXY& a, const ChartXY& b, const ChartRange& r) {
    if (!std::isfinite(a.d) || !std::isfinite(a.t) || !std::isfinite(b.d) || !std::isfinite(b.t)) return {};
    ChartXY e[2] = {a, b};
    // Edge k: a coordinate (d for k < 2, t otherwise), its limit, and whether points must lie above it.
    struct Edge {
        bool onD;
        double limit;
        bool above;
    };
    const Edge edges[4] = {
        {true, r.dMin, true}, {true, r.dMax, false}, {false, r.tMin, true}, {false, r.tMax, false}};
    for (const Edge& edge : edges) {
        auto value = [&](const ChartXY& p) { return edge.onD ? p.d : p.t; };
        auto inside = [&](const ChartXY& p) {
            return edge.above ? value(p) >= edge.limit : value(p) <= edge.limit;
        };
        const bool in0 = inside(e[0]), in1 = inside(e[1]);
        if (!in0 && !in1) return {};
        if (in0 && in1) continue;
        const ChartXY& o = in0 ? e[0] : e[1];
        ChartXY& out = in0 ? e[1] : e[0];
        const double dd = out.d - o.d, dt = out.t - o.t;
        if (edge.onD)
            out = {edge.limit, o.t + dt * ((edge.limit - o.d) / dd)};
        else
            out = {o.d + dd * ((edge.limit - o.t) / dt), edge.limit};
    }
    return {e[0], e[1]};
}

std::string Fixed(double v, int decimals) {
    return PatternStr(v, decimals);
}

void DrawInside(ChartScene& s);

// The mixed state's mark, then the range that shows every mark.
void AddMixAndRange(ChartScene& s, const std::optional<MixedState>& mix) {
    if (mix)
        s.marks.push_back({"M", "M 混合点 " + Fixed(mix->t3, 1) + "℃", {double(mix->d3), double(mix->t3)}});
    std::vector<ChartXY> shown;
    for (const ChartMark& m : s.marks)
        shown.push_back(m.at);
    s.range = RangeFor(shown);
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
    AddMixAndRange(s, mix);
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

    DrawInside(s);
    return s;
}

ChartScene BuildHeatingChart(double patm, const HeatingRun& run, const std::optional<MixedState>& mix) {
    ChartScene s;
    s.patm = patm;
    if (run.ok && run.result.ok) {
        // Heating adds no moisture: both ends at the entering air's moisture content, the leaving
        // end at the rating's leaving dry bulb.
        const physics::RatingInputs& in = run.inputs.coil;
        const ChartXY p1{in.d1, in.t1}, p2{in.d1, run.result.rating.t2};
        s.process = {p1, p2};
        s.marks.push_back({"1", "1 进风 " + Fixed(p1.t, 1) + "℃", p1});
        s.marks.push_back({"2", "2 出风 " + Fixed(p2.t, 1) + "℃", p2});
        const bool steam = run.inputs.source == physics::HeatSource::Steam;
        s.legend = {"加热（等湿升温）", "含湿量 " + Fixed(p1.d, 3) + " g/kg",
                    "出风温度 " + Fixed(p2.t, 2) + " ℃（要求 ≥" + DblStr(run.t2Wanted) + " ℃）",
                    "加热量 " + Fixed(run.result.delivered, 2) + " kW（需要 " +
                        Fixed(run.result.required, 2) + " kW）",
                    steam ? "蒸汽 " + DblStr(run.inputs.steamGauge) + " MPa（" +
                                Fixed(run.result.rating.steamTemperature, 1) + " ℃）"
                          : "热水 " + Fixed(in.tw1, 1) + " → " + Fixed(run.result.rating.tw2, 1) + " ℃"};
    }
    AddMixAndRange(s, mix);
    DrawInside(s);
    return s;
}

namespace {

// Only what lies inside the chart is drawn; the grid, the humidity curves and the enthalpy lines
// of the range.
void DrawInside(ChartScene& s) {
    const ChartRange& r = s.range;
    const double patm = s.patm;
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
}

} // namespace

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
