// The 焓湿图's geometry: curves from the state solver at the chart's pressure, range, marks.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "air/AirState.h"
#include "analysis/ChartGeometry.h"
#include "analysis/HeatingRun.h"
#include "analysis/Process.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

// The moisture content the state solver gives for dry bulb t and humidity fi (case 9).
float SolverMoisture(float t, float fi, float patm) {
    DesignVars dv;
    dv.Patm = patm;
    float ts = 0, i = 0, d = 0, pq = 0, rou = 0, tl = 0;
    AirState(dv, kDryBulb | kRelHumidity, t, ts, i, fi, d, pq, rou, tl);
    return d;
}

} // namespace

// Every point of the saturation and 50 % curves lies where the solver puts that humidity, at the
// standard pressure and at a high site's 80 kPa (saturation holds more water there:
// 621.98 · 2338.8 / (80000 − 2338.8) = 18.73 g/kg at 20 °C against
// 621.98 · 2338.8 / (101325 − 2338.8) = 14.70 at 101325 Pa).
TEST(ChartGeometry, HumidityCurvesAgreeWithTheSolver) {
    for (double patm : {101325.0, 80000.0}) {
        SCOPED_TRACE(patm);
        ChartScene s = BuildChart(patm, nullptr);
        ASSERT_EQ(s.humidity.size(), 10u);
        for (int k : {4, 9}) {
            const ChartCurve& c = s.humidity[k];
            EXPECT_EQ(c.value, (k + 1) * 10.0);
            ASSERT_GT(c.points.size(), 20u);
            for (const ChartXY& p : c.points) {
                if (p.d == s.range.dMax) continue; // the end point at the edge
                const float d = SolverMoisture(float(p.t), float(c.value), float(patm));
                EXPECT_NEAR(p.d, d, 1e-5 * std::max(1.0, double(d))) << "t " << p.t;
            }
        }
        const ChartCurve& sat = s.humidity[9];
        const ChartXY at20 = sat.points[static_cast<size_t>((20 - s.range.tMin) / 0.25)];
        ASSERT_EQ(at20.t, 20.0);
        EXPECT_NEAR(at20.d, patm == 80000.0 ? 18.73 : 14.70, 0.01);
        // The curve ends on the right edge, inside the range.
        EXPECT_EQ(sat.points.back().d, s.range.dMax);
        EXPECT_LT(sat.points.back().t, s.range.tMax);
    }
}

// Enthalpy lines hold their enthalpy and stop at saturation.
TEST(ChartGeometry, EnthalpyLines) {
    ChartScene s = BuildChart(101325, nullptr);
    ASSERT_FALSE(s.enthalpy.empty());
    bool saw50 = false;
    for (const ChartCurve& c : s.enthalpy) {
        saw50 = saw50 || c.value == 50;
        for (const ChartXY& p : c.points) {
            EXPECT_NEAR(EnthalpyOf(p.t, p.d), c.value, 1e-9);
            EXPECT_LE(p.d, *MoistureAt(p.t, 1.0, 101325));
        }
    }
    EXPECT_TRUE(saw50);
}

TEST(ChartGeometry, RangeWidensForOutlyingPoints) {
    struct Case {
        const char* name;
        std::vector<ChartXY> points;
        ChartRange expect;
    } cases[] = {
        {"inside the default", {{10, 20}, {25, 45}}, {-10, 50, 0, 30}},
        // 55 °C + 2 margin rounds up to 60; 33 g/kg + 1 rounds up to 35.
        {"hot and humid", {{33, 55}}, {-10, 60, 0, 35}},
        // −14 °C − 2 rounds down to −20.
        {"cold", {{1, -14}}, {-20, 50, 0, 30}},
        // Absurd values widen only to the limits −100 … 200 °C, 500 g/kg.
        {"absurd", {{1e9, 1e9}, {0, -1e9}}, {-105, 205, 0, 505}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartRange r = RangeFor(c.points);
        EXPECT_EQ(r.tMin, c.expect.tMin);
        EXPECT_EQ(r.tMax, c.expect.tMax);
        EXPECT_EQ(r.dMin, c.expect.dMin);
        EXPECT_EQ(r.dMax, c.expect.dMax);
    }
}

// The marks of a process and the extension of its line.
TEST(ChartGeometry, ProcessMarks) {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = 26, dv.d1 = 12, dv.i1 = float(EnthalpyOf(26, 12));
    dv.t2 = 14, dv.d2 = 8.72286f, dv.i2 = float(EnthalpyOf(14, 8.72286));
    dv.G = 3600, dv.rou1 = 1.2f, dv.Tw1 = 7;
    CheckResult r;
    r.TAch = 14.5f;
    ProcessAnalysis a = AnalyseProcess(dv, r);
    ChartScene s = BuildChart(101325, &a, MixedState{20, 40, 9});
    std::vector<std::string> keys;
    for (const ChartMark& m : s.marks)
        keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "ADP", "2'", "Tw1", "M"}));
    EXPECT_EQ(s.marks[0].label, "1 进风 26.0℃");
    EXPECT_EQ(s.marks[5].at.d, 9.0);
    ASSERT_EQ(s.extension.size(), 2u);
    EXPECT_TRUE(s.extensionMeetsSaturation);
    EXPECT_NEAR(s.extension[1].t, 10.0, 1e-3);

    // The default process misses saturation: the line runs on to d = 0, inside the chart.
    dv.d2 = 4, dv.t2 = 20;
    a = AnalyseProcess(dv, r);
    s = BuildChart(101325, &a);
    ASSERT_EQ(s.extension.size(), 2u);
    EXPECT_FALSE(s.extensionMeetsSaturation);
    EXPECT_NEAR(s.extension[1].d, 0.0, 1e-9);
    EXPECT_TRUE(s.range.Contains(s.extension[1]));
}

// The state under the mouse is the solver's state from dry bulb and moisture (case 17): at 34 °C
// and 21.994 g/kg it gives φ 65 % and i 90.7229 kJ/kg (the solver's published figures).
TEST(ChartGeometry, ReadPoint) {
    auto r = ReadChartPoint(21.994, 34, 101325);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fi, 65.0f);
    EXPECT_NEAR(r->i, 90.7229, 1e-4);
    EXPECT_FLOAT_EQ(r->ts, 28.250088f);
    EXPECT_FALSE(ReadChartPoint(30, 20, 101325)); // beyond saturation
}

// Axis ticks: the step follows the span (t: 5 up to a span of 100, else 10; d: 2 up to 60, 5 up to
// 200, else 20) and both ends of the range carry a tick where they are a multiple of the step.
// A mixed state widens the range: t3 + 2 and d3 + 1 rounded up to a multiple of 5.
TEST(ChartGeometry, TicksSpanTheRange) {
    struct Case {
        const char* name;
        std::optional<MixedState> mix;
        double tFirst, tLast, tStep;
        size_t tCount;
        double dFirst, dLast, dStep;
        size_t dCount;
    } cases[] = {
        // −10 … 50 °C: 60/5 + 1 = 13 ticks; 0 … 30 g/kg: 30/2 + 1 = 16.
        {"default range", std::nullopt, -10, 50, 5, 13, 0, 30, 2, 16},
        // 88 + 2 = 90: span 100, still 5 (21 ticks); 59 + 1 = 60: span 60, still 2 (31 ticks).
        {"spans at the step limits", MixedState{88, 0, 59}, -10, 90, 5, 21, 0, 60, 2, 31},
        // 89 + 2 = 91 → 95: span 105, step 10, the last tick 90 (95 is no multiple of 10);
        // 59.5 + 1 = 60.5 → 65: span 65, step 5, 14 ticks.
        {"spans just beyond", MixedState{89, 0, 59.5f}, -10, 90, 10, 11, 0, 65, 5, 14},
        // 199 + 1 = 200: span 200, step 5 (41 ticks).
        {"moisture span 200", MixedState{20, 0, 199}, -10, 50, 5, 13, 0, 200, 5, 41},
        // 199.5 + 1 → 205: step 20, the last tick 200 (11 ticks).
        {"moisture span 205", MixedState{20, 0, 199.5f}, -10, 50, 5, 13, 0, 200, 20, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartScene s = BuildChart(101325, nullptr, c.mix);
        ASSERT_EQ(s.tTicks.size(), c.tCount);
        ASSERT_EQ(s.dTicks.size(), c.dCount);
        EXPECT_EQ(s.tTicks.front(), c.tFirst);
        EXPECT_EQ(s.tTicks.back(), c.tLast);
        EXPECT_EQ(s.tTicks[1] - s.tTicks[0], c.tStep);
        EXPECT_EQ(s.dTicks.front(), c.dFirst);
        EXPECT_EQ(s.dTicks.back(), c.dLast);
        EXPECT_EQ(s.dTicks[1] - s.dTicks[0], c.dStep);
    }
}

// A humidity curve that leaves on the right ends on the edge at the last dry bulb where it holds no
// more than the edge's moisture, never beyond it. The saturation formula runs in single-precision
// kelvin: near 305 K one step is 3.05e-5 K, some 6e-5 g/kg of moisture at 1.9 g/kg per K, so the
// end holds the edge's moisture to within 1e-4 g/kg.
TEST(ChartGeometry, CurvesEndOnTheRightEdge) {
    const ChartScene s = BuildChart(101325, nullptr);
    int ending = 0;
    for (const ChartCurve& c : s.humidity) {
        const ChartXY end = c.points.back();
        if (end.d != s.range.dMax) continue;
        ++ending;
        const double d = *MoistureAt(end.t, c.value / 100, 101325);
        EXPECT_LE(d, s.range.dMax) << c.value;
        EXPECT_GT(d, s.range.dMax - 1e-4) << c.value;
    }
    // 100 % down to 40 % leave on the right: at 50 °C (ps 12352 Pa) 40 % holds
    // 621.98·4940.8/(101325 − 4940.8) = 31.9 g/kg > 30; 30 % holds 621.98·3705.6/97619.4 = 23.6.
    EXPECT_EQ(ending, 7);
}

// The state under the mouse: no moisture is dry air and has a state; less than none has not.
TEST(ChartGeometry, ReadPointAtTheDryEdge) {
    const auto dry = ReadChartPoint(0, 20, 101325);
    ASSERT_TRUE(dry);
    EXPECT_EQ(dry->fi, 0.0f);
    EXPECT_FALSE(ReadChartPoint(-0.001, 20, 101325));
}

// Processes with an end far outside the chart: only the part inside is drawn, with its ends on the
// edges the line crosses.
TEST(ChartGeometry, ProcessFromFarOutsideIsClippedAtTheEdgesItCrosses) {
    // From (d −8e37 g/kg, t −3.2e38 °C) to (27, 250): the range widens to −105 … 205 °C (−100 − 2
    // and 200 + 2, rounded out to 5) and 0 … 30 g/kg (27 + 1 → 30). In double, −3.2e38 − 250 and
    // −8e37 − 27 round to the far end itself, so the line's slope is exactly 4 °C per g/kg: it
    // crosses d = 0 at t = 250 − 4·27 = 142 and t = 205 at d = 27 − 45/4 = 15.75.
    ProcessAnalysis a;
    a.patm = 101325;
    a.entering.d = -8e37f;
    a.entering.t = 4 * a.entering.d; // exact: a power of two
    a.leaving = {250, 27, 0};
    ChartScene s = BuildChart(101325, &a);
    EXPECT_EQ(s.range.tMin, -105);
    EXPECT_EQ(s.range.tMax, 205);
    EXPECT_EQ(s.range.dMax, 30);
    ASSERT_EQ(s.process.size(), 2u);
    EXPECT_EQ(s.process[0].d, 0);
    EXPECT_NEAR(s.process[0].t, 142, 1e-12);
    EXPECT_NEAR(s.process[1].d, 15.75, 1e-12);
    EXPECT_EQ(s.process[1].t, 205);

    // From (1000 g/kg, −3.4e38 °C) to (10, 20): the range is −105 … 50 °C, 0 … 505 g/kg. The line
    // meets d = 505 only at t ≈ −1.7e38, far below; it enters at t = −105, 125/3.4e38 of the way
    // from state 2, where d = 10 + 990·3.7e-37 = 10 in double.
    a.entering = {-3.4e38f, 1000, 0};
    a.leaving = {20, 10, 0};
    s = BuildChart(101325, &a);
    EXPECT_EQ(s.range.dMax, 505);
    ASSERT_EQ(s.process.size(), 2u);
    EXPECT_EQ(s.process[0].t, -105);
    EXPECT_EQ(s.process[0].d, 10);
    EXPECT_EQ(s.process[1].t, 20);
    EXPECT_EQ(s.process[1].d, 10);

    // A line wholly beyond the right edge has no part inside.
    a.entering = {-1e30f, 1000, 0};
    a.leaving = {1e30f, 2000, 0};
    EXPECT_TRUE(BuildChart(101325, &a).process.empty());
}

// The heating mode's chart: one process segment at constant moisture from the entering air to the
// heating check's leaving air, the two marks, no cooling line beyond it; the range shows a steam
// coil's hot leaving air above the default 50 °C. A check that did not complete draws no process.
TEST(ChartGeometry, HeatingProcessIsOneSegmentAtConstantMoisture) {
    struct Case {
        const char* name;
        physics::HeatSource source;
        const char* t1;
        const char* t2;
    };
    const Case cases[] = {
        {"hot water preheat", physics::HeatSource::HotWater, "-5", "20"},
        {"steam", physics::HeatSource::Steam, "10", "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignVars dv;
        MainPanelTexts p; // the design texts: 6000 m³/h through the 8-row coil
        p.state1[0] = c.t1;
        p.state2[0] = c.t2;
        p.tw1 = "60";
        HeatingSettings settings;
        settings.source = c.source;
        settings.steamGauge = 0.2;
        const HeatingRun run = RunHeatingCheck(dv, p, settings, SequenceHooks{});
        ASSERT_TRUE(run.ok) << run.error;
        const ChartScene s = BuildHeatingChart(101325, run);
        ASSERT_EQ(s.process.size(), 2u);
        // Both ends at the entering moisture content as panel 1 shows it (heating adds none).
        const double d1 = NumVal(p.state1[4]);
        EXPECT_EQ(s.process[0].d, d1);
        EXPECT_EQ(s.process[1].d, d1);
        EXPECT_EQ(s.process[0].t, NumVal(c.t1));
        EXPECT_EQ(s.process[1].t, run.result.rating.t2);
        EXPECT_GT(s.process[1].t, s.process[0].t);
        std::vector<std::string> keys;
        for (const ChartMark& m : s.marks)
            keys.push_back(m.key);
        EXPECT_EQ(keys, (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(s.marks[1].at.t, run.result.rating.t2);
        EXPECT_TRUE(s.extension.empty());
        EXPECT_TRUE(s.physicalPath.empty());
        EXPECT_TRUE(s.range.Contains(s.marks[0].at) && s.range.Contains(s.marks[1].at));
        EXPECT_FALSE(s.humidity.empty());
        EXPECT_FALSE(s.legend.empty());
    }
    HeatingRun failed;
    const ChartScene bare = BuildHeatingChart(101325, failed, MixedState{20, 40, 9});
    EXPECT_TRUE(bare.process.empty());
    ASSERT_EQ(bare.marks.size(), 1u);
    EXPECT_EQ(bare.marks[0].key, "M");
    EXPECT_EQ(bare.range.tMax, 50.0);
}
