// The driest air a coil fed with water at Tw1 can give at the leaving dry bulb, and the review,
// the process analysis and the chart built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "air/Saturation.h"
#include "analysis/ChartGeometry.h"
#include "analysis/Process.h"
#include "analysis/Reach.h"
#include "analysis/Review.h"
#include "coil/CheckSequence.h"
#include "numbers/NumText.h"
#include "../TestWorkload.h"

using namespace quelvane;

// Where the entering air lies below the saturation curve's tangent at Tw1, the best surface is the
// water's own temperature all the way and the bound is the closed form for a uniform surface,
//     W(t2) = Ws(Tw1) + (d1 − Ws(Tw1)) · ((t2 − Tw1)/(t1 − Tw1))^n,   n = 0.85^(−2/3) = 1.11443.
// Ws(7 °C) from ps(7 °C) = 1001.96 Pa (Hyland–Wexler; tables give 1.0021 kPa):
//   101325 Pa: Ws = 621.98 · 1001.96 / 100323.04 = 6.21192 g/kg; tangent at 27 °C 14.8 g/kg
//   85000 Pa:  Ws = 621.98 · 1001.96 / 83998.04  = 7.41921 g/kg; tangent at 27 °C 17.7 g/kg
// 27 °C / 11.164 g/kg → 13 °C: r = 6/20 = 0.3, r^n = 0.261389
//   101325 Pa: 6.21192 + 4.95208 · 0.261389 = 7.50634;  85000 Pa: 7.41921 + 3.74479 · 0.261389 = 8.39805
// 24 °C / 9 g/kg → 12 °C: r = 5/17 = 0.294118, r^n = 0.255683
//   101325 Pa: 6.21192 + 2.78808 · 0.255683 = 6.92479;  85000 Pa: 7.41921 + 1.58079 · 0.255683 = 7.82339
TEST(Reach, ClosedFormByHandAtTwoPressures) {
    struct Case {
        double patm, t1, d1, t2, expected;
    } cases[] = {
        {101325, 27, 11.164, 13, 7.50634},
        {85000, 27, 11.164, 13, 8.39805},
        {101325, 24, 9, 12, 6.92479},
        {85000, 24, 9, 12, 7.82339},
        // A drop of 28 K (more steps than the smallest count): 40 °C / 10 g/kg → 12 °C, chord
        // (10 − 6.21192)/33 = 0.1148 below the tangent's 0.4306; r = 5/33 = 0.151515,
        // r^n = 0.122088: 6.21192 + 3.78808 · 0.122088 = 6.67440
        {101325, 40, 10, 12, 6.67440},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.patm) + " Pa, " + std::to_string(c.t1) + " °C");
        auto b = DriestReachable(c.t1, c.d1, c.t2, 7, c.patm);
        ASSERT_TRUE(b);
        EXPECT_NEAR(*b, c.expected, 2e-4);
    }
    // No bound without a drop to a dry bulb above the water.
    EXPECT_FALSE(DriestReachable(27, 11.164, 27, 7, 101325));
    EXPECT_FALSE(DriestReachable(27, 11.164, 7, 7, 101325));
    // Air drier than saturated air at the water temperature keeps its moisture.
    EXPECT_NEAR(*DriestReachable(27, 5, 13, 7, 101325), 5.0, 1e-12);
}

namespace {

// An independent working of the bound (2): fourth-order steps in the dry bulb itself, each at most
// 0.05 K and at most 1/50 of the distance to the water (so that the steps shrink with the slope's
// growth near Tw1), the saturation moisture straight from the saturation formula at every call
// (no table), and the best surface by a golden-section search of the chord's slope over Tw1 … t
// (one maximum: saturation is convex), compared with the water's own temperature. Air beyond
// saturation counts as saturated, as in the bound.
double FineBound(double t1, double d1, double t2, double tw1, double patm) {
    const double n = std::pow(0.85, -2.0 / 3.0);
    auto ws = [&](double t) { return *MoistureAt(t, 1.0, patm); };
    const double wWater = ws(tw1);
    auto slope = [&](double t, double W) {
        W = std::min(W, ws(t));
        if (!(W > wWater)) return 0.0;
        auto chord = [&](double ts) { return (W - ws(ts)) / (t - ts); };
        const double g = (std::sqrt(5.0) - 1) / 2;
        double a = tw1, b = t;
        double c = b - g * (b - a), d = a + g * (b - a);
        double fc = chord(c), fd = chord(d);
        for (int k = 0; k < 60; ++k) {
            if (fc > fd) {
                b = d, d = c, fd = fc;
                c = b - g * (b - a), fc = chord(c);
            } else {
                a = c, c = d, fc = fd;
                d = a + g * (b - a), fd = chord(d);
            }
        }
        return n * std::max({0.0, chord(tw1), fc, fd});
    };
    double t = t1, W = d1;
    while (t > t2) {
        const double h = -std::min({0.05, (t - tw1) / 50, t - t2});
        const double k1 = slope(t, W);
        const double k2 = slope(t + h / 2, W + h / 2 * k1);
        const double k3 = slope(t + h / 2, W + h / 2 * k2);
        const double k4 = slope(t + h, W + h * k3);
        W += h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
        t += h;
    }
    return W;
}

} // namespace

// A leaving dry bulb 0.1 K above the water, where the slope of (2) grows without bound. The
// water's duty of the coil check "32 °C / 60 % → 11.5 °C / 99.9 % with 11.4 °C water" by hand:
//   ps(32 °C) = 4758.53 Pa, d1 = 621.98 · 0.6 · 4758.53 / (101325 − 2855.12) = 18.0342 g/kg
//   ps(11.4 °C) = 1348.05 Pa, Ws(Tw1) = 621.98 · 1348.05 / 99976.95 = 8.38655 g/kg
//   chord (18.0342 − 8.38655) / 20.6 = 0.46834 g/kg/K below the curve's slope 0.56316 there
//   (Ws(11.4001) − Ws(11.3999)) / 0.0002), so the best surface is the water's own temperature
//   all the way and the bound is the closed form (1):
//   r = 0.1 / 20.6 = 0.00485437, r^n = 0.00263845, W = 8.38655 + 9.64767 · 0.00263845 = 8.41201
//   against saturation at 11.5 °C, Ws = 8.44304 g/kg.
// The other duties are checked against the independent fine integration above: the office duty
// 0.1 K above 7 °C water (humid air: the best surface lies above the water), saturated entering
// air (shown one digit above saturation, 27 °C / 22.6.. g/kg rounded up), and a drop of 28 K.
TEST(Reach, BoundJustAboveTheWaterStaysBelowSaturation) {
    const double patm = 101325;
    const double d1 = *MoistureAt(32, 0.6, patm);
    EXPECT_NEAR(d1, 18.0342, 1e-4);
    auto b = DriestReachable(32, d1, 11.5, 11.4, patm);
    ASSERT_TRUE(b);
    EXPECT_NEAR(*b, 8.41201, 2e-5);
    EXPECT_LT(*b, *MoistureAt(11.5, 1.0, patm));

    struct Case {
        double t1, d1, t2, tw1;
    } cases[] = {
        {32, d1, 11.5, 11.4},
        {34, 21.994, 7.1, 7},
        {34, 21.994, 13, 7},
        {27, std::ceil(*MoistureAt(27, 1.0, patm) * 1000) / 1000, 13, 7},
        {27, std::ceil(*MoistureAt(27, 1.0, patm) * 1000) / 1000, 7.1, 7},
        {40, 10, 12, 7},
        {45, 30, 8, 7.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.t1) + " °C / " + std::to_string(c.d1) + " → " + std::to_string(c.t2) +
                     " °C, Tw1 " + std::to_string(c.tw1));
        auto bound = DriestReachable(c.t1, c.d1, c.t2, c.tw1, patm);
        ASSERT_TRUE(bound);
        EXPECT_NEAR(*bound, FineBound(c.t1, c.d1, c.t2, c.tw1, patm), 2e-4);
        EXPECT_LE(*bound, *MoistureAt(c.t2, 1.0, patm));
    }
}

// The check of that duty is within reach: no reach error, and the review names no state beyond
// saturation.
TEST(Reach, DutyJustAboveTheWaterIsNotFlagged) {
    MainPanelTexts p;
    p.state1[0] = "32";
    p.state1[3] = "60";
    p.state2[0] = "11.5";
    p.state2[3] = "99.9";
    p.tw1 = "11.4";
    DesignVars dv;
    SequenceHooks hooks;
    hooks.message = [](const std::string&, const std::string&) {};
    CheckRun run = RunCoilCheck(dv, p, hooks);
    ASSERT_EQ(run.outcome, CheckOutcome::Completed);
    for (const auto& f : ReviewRun(run))
        EXPECT_NE(f.code, "leaving-unreachable") << f.en;
}

// Humid air (34 °C / 21.994 g/kg, above the tangent at 7 °C): a surface warmer than the water
// turns the air more steeply than the water's own temperature, so the bound lies below the
// closed form of every uniform surface between Tw1 and t2, and colder water never raises it.
// The closed form at 7 °C: r = 6/27 = 0.222222, r^n = 0.187119, 6.21192 + 15.78208 · 0.187119 =
// 9.16451 g/kg; the design duty's 8.859 g/kg lies below every one of these.
TEST(Reach, HumidAirTurnsOnAWarmerSurface) {
    const double n = std::pow(0.85, -2.0 / 3.0);
    auto bound = DriestReachable(34, 21.994, 13, 7, 101325);
    ASSERT_TRUE(bound);
    EXPECT_LT(*bound, 9.16451);
    for (double ts = 7; ts < 13; ts += 0.25) {
        const double ws = *MoistureAt(ts, 1.0, 101325);
        const double uniform = ws + (21.994 - ws) * std::pow((13 - ts) / (34 - ts), n);
        EXPECT_LE(*bound, uniform + 1e-4) << ts;
    }
    EXPECT_GT(*bound, 8.859);
    double previous = *bound;
    for (double tw = 6.5; tw > 0; tw -= 0.5) {
        const double b = *DriestReachable(34, 21.994, 13, tw, 101325);
        EXPECT_LE(b, previous + 1e-4) << tw; // a tenth of the shown digit: the search's noise
        previous = b;
    }
}

namespace {

// A chart shows the driest reachable state at t2 only for an unreachable duty.
bool MarksDriest(const ProcessAnalysis& a) {
    ChartScene s = BuildChart(a.patm, &a);
    for (const ChartMark& m : s.marks)
        if (m.key == "2*") return m.at.t == double(a.leaving.t) && m.at.d == double(a.driestReachable->d);
    return false;
}

bool Has(const std::vector<Finding>& findings, const std::string& code) {
    for (const auto& f : findings)
        if (f.code == code) return true;
    return false;
}

} // namespace

// Over a grid of duties through the main window's sequence: no completed check shows a state, or
// an achievable state 2', beyond saturation, or 2' colder than the water, or a delivered capacity
// above m · (i1 − i(Tw1, min(d1, d_sat(Tw1)))); every duty below the bound carries the reach error and the
// chart marks the driest reachable state, and no other duty does.
TEST(Reach, GridOfChecksStaysPhysical) {
    const double t1s[] = {24, 27, 30, 34, 38};
    const double rh1s[] = {40, 55, 70, 85};
    const double t2s[] = {10, 12, 14, 16, 18};
    const double rh2s[] = {80, 90, 95, 100};
    const double tw1s[] = {5, 7, 9};
    const char* rows[] = {"4", "8"};
    int completed = 0, unreachable = 0;
    int index = 0;
    // The light workload checks every fifth duty of the grid (5 is prime to the 3 air flows).
    const int stride = quelvane::testing::Workload(1, 5);
    for (double t1 : t1s)
        for (double rh1 : rh1s)
            for (double t2 : t2s)
                for (double rh2 : rh2s)
                    for (double tw1 : tw1s)
                        for (const char* row : rows) {
                            MainPanelTexts p;
                            p.state1[0] = DblStr(t1);
                            p.state1[3] = DblStr(rh1);
                            p.state2[0] = DblStr(t2);
                            p.state2[3] = DblStr(rh2);
                            p.tw1 = DblStr(tw1);
                            p.coil[3] = row;
                            p.airflow = (++index % 3) == 0 ? "4000" : (index % 3) == 1 ? "6000" : "9000";
                            if (index % stride != 0) continue;
                            DesignVars dv;
                            CheckRun run = RunCoilCheck(dv, p, {});
                            if (run.outcome != CheckOutcome::Completed) continue;
                            ++completed;
                            const std::string where = p.state1[0] + "/" + p.state1[3] + " → " + p.state2[0] +
                                                      "/" + p.state2[3] + ", Tw1 " + p.tw1 + ", " + row +
                                                      " rows, " + p.airflow;
                            const DesignVars& v = run.vars;
                            const double patm = v.Patm;
                            EXPECT_LE(*BeyondSaturation(v.t1, v.d1, patm), kSaturationSlack) << where;
                            EXPECT_LE(*BeyondSaturation(v.t2, v.d2, patm), kSaturationSlack) << where;
                            const ProcessAnalysis a = AnalyseProcess(v, run.result);
                            ASSERT_TRUE(a.achievable) << where;
                            EXPECT_GE(a.achievable->t, v.Tw1) << where;
                            EXPECT_LE(*BeyondSaturation(a.achievable->t, a.achievable->d, patm), 1e-5)
                                << where;
                            const double m = double(v.G) * double(v.rou1) / 3600;
                            const double iw =
                                EnthalpyOf(v.Tw1, std::min(double(v.d1), *MoistureAt(v.Tw1, 1.0, patm)));
                            ASSERT_TRUE(a.deliveredKw) << where;
                            EXPECT_LE(*a.deliveredKw, m * (double(v.i1) - iw) * (1 + 1e-6)) << where;

                            const auto bound = DriestReachable(v.t1, v.d1, v.t2, v.Tw1, patm);
                            const bool below = bound && double(v.d2) < *bound;
                            unreachable += below;
                            const auto findings = ReviewRun(run);
                            EXPECT_EQ(Has(findings, "leaving-unreachable"), below) << where;
                            EXPECT_EQ(MarksDriest(a), below) << where;
                            if (below) {
                                EXPECT_FALSE(Has(findings, "leaving-edge-of-reach")) << where;
                            }
                        }
    // The grid holds both kinds of duty.
    EXPECT_GT(completed, 1000 / stride);
    EXPECT_GT(unreachable, 100 / stride);
    EXPECT_LT(unreachable, completed);
}

namespace {

// The reach finding of the review for the duty 27 °C / 11.164 g/kg → 13 °C / d2 with water at tw1.
std::optional<Finding> ReachFinding(float d2, float tw1, const physics::Fluid& fluid = {}) {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = 27;
    dv.d1 = 11.164f;
    dv.t2 = 13;
    dv.d2 = d2;
    dv.Tw1 = tw1;
    dv.Tw2 = 11.8f;
    dv.EgNeed = 0.7f;
    dv.Vy = 2.19f;
    dv.Vw = 1.5f;
    dv.Row = 8;
    CheckResult r;
    r.SafetyFactor = 1;
    r.TAch = 13;
    for (const Finding& f : ReviewCheck(dv, r, ReviewDepth::Full, fluid))
        if (f.code == "leaving-unreachable") return f;
    return std::nullopt;
}

} // namespace

// The remedy of an unreachable duty, for the entering air below the tangent at the water
// temperature, where the bound is the closed form W = Ws(Tw1) + (11.164 − Ws(Tw1))·r^n,
// r = (13 − Tw1)/(27 − Tw1):
//   Tw1 6.95 °C: ps 998.527 Pa, Ws 6.19043, r 0.301746, r^n 0.263084, W 7.49889 (shown 7.499)
//   Tw1 6.9 °C:  W 7.49154;  Tw1 7 °C: W 7.50634 (shown 7.507)
// so 7.495 g/kg is out of reach of 6.95 °C water and within reach of 6.9 °C water: the warmest
// whole tenth is 6.9 °C, the tenth below the water's hundredths, not 6.8. No water at all reaches
// 3.7 g/kg: the bound never falls below saturation at the water temperature, and Ws(0.1 °C) =
// 621.98 · 615.667 / 100709.3 = 3.80236 g/kg.
TEST(Reach, RemedyForWaterWithHundredthsAndForNoWaterAtAll) {
    auto f = ReachFinding(7.495f, 6.95f);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->zh,
              "出风含湿量7.495g/kg低于6.95℃冷水在13℃可达最低值7.499g/kg；需冷水初温≤6.9℃或d2≥7.499g/kg");
    EXPECT_EQ(f->en, "leaving moisture content 7.495 g/kg lies below 7.499 g/kg, the driest air any coil can "
                     "give at 13 °C with water entering at 6.95 °C: no coil can reach it; lower the water "
                     "inlet to 6.9 °C or below, or allow 7.499 g/kg or more leaving");
    EXPECT_FALSE(ReachFinding(7.495f, 6.9f));
    EXPECT_EQ(*WaterInletToReach(27, 11.164, 13, 7.495, 6.95, 101325), 6.9);
    EXPECT_EQ(*WaterInletToReach(27, 11.164, 13, 7.5, 7.0, 101325), 6.9);

    f = ReachFinding(3.7f, 7);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->zh, "出风含湿量3.7g/kg低于7℃冷水在13℃可达最低值7.507g/kg；降低水温无效，需d2≥7.507g/kg");
    EXPECT_EQ(f->en, "leaving moisture content 3.7 g/kg lies below 7.507 g/kg, the driest air any coil can "
                     "give at 13 °C with water entering at 7 °C: no coil can reach it; no water above 0 °C "
                     "reaches it; allow 7.507 g/kg or more leaving");
    EXPECT_FALSE(WaterInletToReach(27, 11.164, 13, 3.7, 7, 101325));
}

// A glycol could enter below 0 °C, but the remedy's search stops at 0 °C for it too (the fins
// would frost): the text names the fluid, not water.
TEST(Reach, NoRemedyTextNamesAGlycol) {
    const auto f = ReachFinding(3.7f, 7, physics::Fluid{physics::FluidKind::PropyleneGlycol, 30});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->zh, "出风含湿量3.7g/kg低于7℃冷水在13℃可达最低值7.507g/"
                     "kg；介质降至0℃仍无效（更低则翅片结霜），需d2≥7.507g/kg");
    EXPECT_EQ(f->en,
              "leaving moisture content 3.7 g/kg lies below 7.507 g/kg, the driest air any coil can "
              "give at 13 °C with water entering at 7 °C: no coil can reach it; no propylene glycol 30 % "
              "entering above 0 °C reaches it (colder, the fins frost); allow 7.507 g/kg or more leaving");
}
