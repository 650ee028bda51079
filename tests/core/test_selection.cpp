// Coil selection: the water-side solve against a hand working, offered coils against the window's
// own check, limits, ranking, an infeasible duty, cancelling; the altitude's pressure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "air/Altitude.h"
#include "analysis/Review.h"
#include "coil/CheckSequence.h"
#include "documents/CaseFile.h"
#include "numbers/NumText.h"
#include "selection/Selection.h"
#include "Duties.h"
#include "../TestWorkload.h"

using namespace quelvane;

namespace {

// ASHRAE Handbook — Fundamentals (2017, SI), chapter 1, Table 1 "Standard Atmospheric Data for
// Altitudes to 10 000 m": pressure in kPa, printed to 0.001 kPa, so the relation must give each
// to within half of that last digit, 0.5 Pa.
TEST(Altitude, StandardAtmosphereTable) {
    struct Row {
        double z, kPa;
    } rows[] = {{-500, 107.478}, {0, 101.325},   {500, 95.461},  {1000, 89.875}, {1500, 84.556},
                {2000, 79.495},  {3000, 70.108}, {5000, 54.020}, {8000, 35.600}, {10000, 26.436}};
    for (const auto& r : rows)
        EXPECT_NEAR(StandardAtmospherePressure(r.z), r.kPa * 1000, 0.5) << r.z << " m";
}

TEST(Altitude, PressureTextAndRange) {
    // 1 − 2.25577e-5 · 1890 = 0.957365947; ln of it · 5.2559 = −0.229003; e^that · 101325 = 80586.9 Pa.
    EXPECT_EQ(AltitudePressureText(1890), "80587");
    EXPECT_EQ(AltitudePressureText(0), "101325");
    EXPECT_FALSE(AltitudeProblem(-500));
    EXPECT_FALSE(AltitudeProblem(11000));
    for (double z : {-501.0, 11001.0, 50000.0, std::nan("")})
        EXPECT_TRUE(AltitudeProblem(z)) << z;
}

// The check's worked example with its geometry: t1 34, i1 90.7, rou1 1.15, i2 35.5, G 6000, Tw1 7,
// Fw 3523.1 mm², 8 rows; its capacity Q = 55.2 · 6000 · 1.15 / 3600 = 105.8 kW.
DesignVars WorkedExample(int16_t qty) {
    DesignVars dv;
    dv.t1 = 34, dv.i1 = 90.7f, dv.d1 = 21.994f, dv.rou1 = 1.15f;
    dv.t2 = 13, dv.i2 = 35.5f, dv.d2 = 8.859f;
    dv.G = 6000, dv.Tw1 = 7, dv.Row = 8, dv.Qty = qty;
    dv.Fs = 72.4f, dv.Fw = 3523.1f, dv.Vy = 2.19f;
    dv.Q = 105.8f;
    return dv;
}

TEST(Selection, WaterVelocitySolveByHand) {
    struct Case {
        const char* name;
        int16_t qty;
        WaterSpec water;
        double vw;
    } cases[] = {
        // Tw2 12: W = 105.8 / (4.186 · 5) = 5.054945 kg/s over 3.5231 kg/s per m/s: 1.434800 m/s.
        // 1.43 gives W 5.038033, Tw2 = 105.8 / 5.038033 / 4.186 + 7 = 12.01679 (0.0168 off);
        // 1.44 gives W 5.073264, Tw2 11.98194 (0.0181 off): 1.43.
        {"leaving 12", 1, {WaterSide::LeavingTemperature, 12}, 1.43},
        {"rise 5", 1, {WaterSide::TemperatureRise, 5}, 1.43},
        // 18 t/h = 5 kg/s: 1.419204 m/s; 1.41 gives 4.967571 kg/s = 17.883 t/h (0.117 off), 1.42
        // gives 5.002802 kg/s = 18.010 t/h (0.010 off): 1.42.
        {"flow 18", 1, {WaterSide::Flow, 18}, 1.42},
        // The lower step can be the nearer one: 17.9 t/h = 4.972222 kg/s, 1.411321 m/s; 1.41 gives
        // 17.883 t/h (0.017 off), 1.42 gives 18.010 t/h (0.110 off): 1.41. (The flows compared in
        // kg/s against the asked t/h would always take the larger step.)
        {"flow 17.9", 1, {WaterSide::Flow, 17.9}, 1.41},
        // Two coils: area 7.0462 kg/s per m/s, 0.717400 m/s; 0.71 gives W 5.002802, Tw2 12.05216
        // (0.0522 off); 0.72 gives 5.073264, Tw2 11.98194 (0.0181 off): 0.72.
        {"two coils, leaving 12", 2, {WaterSide::LeavingTemperature, 12}, 0.72},
        {"velocity as given", 1, {WaterSide::Velocity, 1.5}, 1.5},
    };
    for (const auto& c : cases) {
        auto v = SolveWaterVelocity(WorkedExample(c.qty), c.water);
        ASSERT_TRUE(v) << c.name;
        EXPECT_DOUBLE_EQ(*v, c.vw) << c.name;
    }
    // A leaving temperature at the inlet, or no flow, is met by no velocity.
    EXPECT_FALSE(SolveWaterVelocity(WorkedExample(1), {WaterSide::LeavingTemperature, 7}));
    EXPECT_FALSE(SolveWaterVelocity(WorkedExample(1), {WaterSide::Flow, 0}));
}

using fixtures::OfficeDuty;

// Every offered coil, its panel texts and velocity put into the main window's texts, checked by
// the window's own sequence: the same figures, no error finding, the asked water within 0.1 K.
// (Under the sanitizers' light workload every seventh coil in the ranking, the first and the last.)
TEST(Selection, OfferedCoilsAreWhatTheWindowChecks) {
    SelectionInput in = OfficeDuty();
    in.basis = SelectionBasis::Method;
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.dutyFailed) << r.dutyProblem;
    ASSERT_FALSE(r.offered.empty());
    const size_t stride = quelvane::testing::Workload<size_t>(1, 7);
    for (size_t k = 0; k < r.offered.size(); ++k) {
        if (k % stride != 0 && k + 1 != r.offered.size()) continue;
        const RatedCoil& c = r.offered[k];
        MainPanelTexts p = in.duty;
        p.coil = CoilPanelOf(c.coil);
        p.vw = c.vw;
        DesignVars dv;
        CheckRun run = RunCoilCheck(dv, p, {});
        const std::string label = CoilLabel(c.coil);
        ASSERT_EQ(run.outcome, CheckOutcome::Completed) << label;
        EXPECT_EQ(p.coil[7], c.vy) << label;
        EXPECT_EQ(p.coil[8], c.fs) << label;
        EXPECT_EQ(p.results[5], c.safety) << label;
        EXPECT_EQ(p.results[4], c.capacity) << label;
        EXPECT_EQ(p.tw2, c.tw2) << label;
        EXPECT_EQ(p.waterFlow, c.flow) << label;
        EXPECT_EQ(p.pipeClass, c.pipe) << label;
        EXPECT_GE(run.result.SafetyFactor, 1.0) << label;
        EXPECT_FALSE(HasErrorFinding(ReviewRun(run))) << label;
        EXPECT_LE(std::fabs(double(dv.Tw2) - 12), 0.1) << label;
        EXPECT_GE(NumVal(c.vy), 1.5) << label;
        EXPECT_LE(NumVal(c.vy), 2.5) << label;
        EXPECT_GE(NumVal(c.vw), 0.6) << label;
        EXPECT_LE(NumVal(c.vw), 2.0) << label;
    }
}

// Limits narrow what is offered, and each ranking keeps its order.
TEST(Selection, LimitsAndRanking) {
    struct Case {
        const char* name;
        RankBy rank;
        double airDropMax;
        std::vector<int> rows; // indices: 3 = 4 rows, 4 = 6 rows, 5 = 8 rows
        int qtyMax;
    } cases[] = {{"surface, all", RankBy::Surface, 1e9, {0, 1, 2, 3, 4, 5}, 6},
                 {"air drop below 120 Pa", RankBy::AirDrop, 120, {0, 1, 2, 3, 4, 5}, 6},
                 {"8 rows, one coil", RankBy::WaterDrop, 1e9, {5}, 1},
                 {"safety first", RankBy::Safety, 1e9, {3, 4}, 2}};
    for (const auto& c : cases) {
        SelectionInput in = OfficeDuty();
        in.basis = SelectionBasis::Method;
        in.rank = c.rank;
        in.limits.airDropMax = c.airDropMax;
        in.limits.rows = c.rows;
        in.limits.qtyMax = c.qtyMax;
        // The light workload: one fin pitch (of 8) and one circuit factor (of 4).
        if (quelvane::testing::LightWorkload()) in.limits.finPitches = {3}, in.limits.circuits = {1};
        const SelectionResult r = RunSelection(in);
        ASSERT_FALSE(r.offered.empty()) << c.name;
        EXPECT_EQ(r.enumerated, size_t(c.qtyMax) * 60 * 20 * c.rows.size() *
                                    quelvane::testing::Workload(8, 1) * quelvane::testing::Workload(4, 1))
            << c.name;
        for (size_t k = 0; k < r.offered.size(); ++k) {
            const RatedCoil& o = r.offered[k];
            EXPECT_LE(o.DHa, c.airDropMax) << c.name;
            EXPECT_LE(o.coil.qty, c.qtyMax) << c.name;
            EXPECT_NE(std::find(c.rows.begin(), c.rows.end(), o.coil.rows), c.rows.end()) << c.name;
            if (k == 0) continue;
            const RatedCoil& p = r.offered[k - 1];
            switch (c.rank) {
            case RankBy::Surface:
                EXPECT_TRUE(p.surface < o.surface || (p.surface == o.surface && p.DHa <= o.DHa))
                    << c.name << k;
                break;
            case RankBy::AirDrop:
                EXPECT_LE(p.DHa, o.DHa) << c.name << k;
                break;
            case RankBy::WaterDrop:
                EXPECT_LE(p.DHw, o.DHw) << c.name << k;
                break;
            case RankBy::Safety:
                EXPECT_GE(p.safetyFactor, o.safetyFactor) << c.name << k;
                break;
            case RankBy::Weight:
                EXPECT_LE(p.weight.TotalKg(), o.weight.TotalKg()) << c.name << k;
                break;
            }
        }
    }
}

// Duties that no coil meets say why, naming the limit that binds.
TEST(Selection, NothingFitsSaysWhy) {
    struct Case {
        const char* name;
        std::string airflow, t2;
        double airDropMax;
        std::string lead; // the start of one reason
    } cases[] = {
        // The largest face, 3200 × 1672 × 6 = 32.1024 m², passes 300 000 m³/h at
        // 83.333 / 32.1024 = 2.596, shown 2.6 m/s: above 2.5.
        {"air flow beyond the family", "300000", "14", 1e9,
         "face velocity: no coil face within the limits gives 1.5 .. 2.5 m/s at 300000 m3/h; the closest, "
         "3200×1672×6, gives 2.6 m/s"},
        // No coil brings the air to 7.5 °C with 7 °C water.
        {"leaving air near the water", "10000", "7.5", 1e9, "method leaving dry bulb above 7.5 °C"},
        // No coil at 1.5 m/s or more has an air drop of 20 Pa; the coils nearest to it are short of
        // the duty, so both limits are named.
        {"air drop limit", "10000", "14", 20, "method air pressure drop above 20 Pa"},
    };
    for (const auto& c : cases) {
        SelectionInput in = OfficeDuty();
        in.duty.airflow = c.airflow;
        in.duty.state2[0] = c.t2;
        if (c.t2 != "14") in.duty.known2 = {true, false, false, true, false, false}, in.duty.state2[3] = "95";
        in.limits.airDropMax = c.airDropMax;
        in.limits.qtyMax = 6; // the family's whole quantity range (a casing holds 2 by default)
        in.basis = SelectionBasis::Method;
        if (quelvane::testing::LightWorkload()) in.limits.finPitches = {3}, in.limits.circuits = {1};
        const SelectionResult r = RunSelection(in);
        ASSERT_FALSE(r.dutyFailed) << c.name << ": " << r.dutyProblem;
        EXPECT_TRUE(r.offered.empty()) << c.name;
        ASSERT_FALSE(r.whyNone.empty()) << c.name;
        EXPECT_TRUE(std::any_of(r.whyNone.begin(), r.whyNone.end(),
                                [&](const std::string& line) { return line.rfind(c.lead, 0) == 0; }))
            << c.name << ": " << r.whyNone[0];
        EXPECT_EQ(r.whyNone.size(), r.whyNoneZh.size()) << c.name;
    }
}

TEST(Selection, DutyThatCannotBeChecked) {
    struct Case {
        const char* name;
        std::string t2;
        WaterSpec water;
        bool inputRefused;
    } cases[] = {{"equal dry bulbs", "27", {WaterSide::LeavingTemperature, 12}, false},
                 {"leaving water at the inlet", "14", {WaterSide::LeavingTemperature, 7}, true},
                 {"no water flow", "14", {WaterSide::Flow, 0}, true}};
    for (const auto& c : cases) {
        SelectionInput in = OfficeDuty();
        in.duty.state2[0] = c.t2;
        in.water = c.water;
        const SelectionResult r = RunSelection(in);
        EXPECT_TRUE(r.dutyFailed) << c.name;
        EXPECT_EQ(r.inputRefused, c.inputRefused) << c.name;
        EXPECT_EQ(r.rated, 0u) << c.name;
        EXPECT_FALSE(r.dutyProblem.empty()) << c.name;
    }
}

TEST(Selection, CancelStopsWithNothingOffered) {
    size_t calls = 0;
    const SelectionResult r = RunSelection(OfficeDuty(), [&](size_t done, size_t total) {
        EXPECT_LE(done, total);
        return ++calls < 3;
    });
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.offered.empty());
    EXPECT_EQ(calls, 3u);
}

} // namespace
