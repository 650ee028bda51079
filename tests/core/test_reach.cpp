// The driest air a coil fed with water at Tw1 can give at the leaving dry bulb, and the review,
// the process analysis and the chart built on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "air/Saturation.h"
#include "analysis/ChartGeometry.h"
#include "analysis/Process.h"
#include "analysis/Reach.h"
#include "analysis/Review.h"
#include "coil/CheckSequence.h"
#include "numbers/NumText.h"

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
// above m · (i1 − i_sat(Tw1)); every duty below the bound carries the reach error and the chart
// marks the driest reachable state, and no other duty does.
TEST(Reach, GridOfChecksStaysPhysical) {
    const double t1s[] = {24, 27, 30, 34, 38};
    const double rh1s[] = {40, 55, 70, 85};
    const double t2s[] = {10, 12, 14, 16, 18};
    const double rh2s[] = {80, 90, 95, 100};
    const double tw1s[] = {5, 7, 9};
    const char* rows[] = {"4", "8"};
    int completed = 0, unreachable = 0;
    int index = 0;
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
                            const double iw = EnthalpyOf(v.Tw1, *MoistureAt(v.Tw1, 1.0, patm));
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
    EXPECT_GT(completed, 1000);
    EXPECT_GT(unreachable, 100);
    EXPECT_LT(unreachable, completed);
}
