// The 焓湿图's geometry: curves from the state solver at the chart's pressure, range, marks.
#include <gtest/gtest.h>

#include <cmath>

#include "air/AirState.h"
#include "analysis/ChartGeometry.h"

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
