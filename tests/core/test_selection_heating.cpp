// The heating selection: a preheat duty offers coils that the window's heating check confirms (the
// same heat and leaving air for the coil's texts and velocity), each warming the air at least to the
// wanted temperature with at least the required heat; steam coils condense the heat they give; an
// input that cannot heat refuses the duty by name; a duty no coil reaches says which requirement.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/HeatingRun.h"
#include "selection/Selection.h"
#include "selection/SelectionParts.h"
#include "Duties.h"

using namespace quelvane;

namespace {

using fixtures::PreheatDuty;

// Narrow enough to run in a moment, wide enough to hold coils that pass and coils that miss.
SelectionInput Narrowed(SelectionInput in) {
    in.limits.finPitches = {3};
    in.limits.circuits = {0, 1, 3};
    in.limits.rows = {0, 1, 2, 3};
    return in;
}

// The heat to warm the preheat duty's air by hand: at −5 °C the panel's humidity is over ice,
// ps = 401.76 Pa (ASHRAE Fundamentals 2017 ch. 1 table 3), so 60 % gives pv = 241.06 Pa and
// d = 0.622 · 241.06 / (101325 − 241.06) = 1.4833 g/kg; ρ = (p − 0.378 pv) / (287.05 · 268.15 K) =
// 1.31520 kg/m³ of moist air, of which dry 1.31520 / 1.0014833 = 1.31325 kg/m³; 6000 m³/h is
// 2.18875 kg/s of dry air; cp = 1.006 + 1.86 · 0.0014833 = 1.008759 kJ/(kg·K);
// Q = 2.18875 · 1.008759 · 25 K = 55.20 kW.
constexpr double kPreheatKw = 55.20;

TEST(HeatingSelection, OfferedCoilsMeetTheDutyWhenRecheckedByTheWindow) {
    const SelectionInput in = Narrowed(PreheatDuty());
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.dutyFailed) << r.dutyProblem;
    ASSERT_FALSE(r.offered.empty());
    double lastKg = 0;
    for (size_t k = 0; k < r.offered.size() && k < 12; ++k) {
        const RatedCoil& c = r.offered[k];
        SCOPED_TRACE(CoilLabel(c.coil) + " at " + c.vw + " m/s");
        EXPECT_TRUE(c.heating);
        EXPECT_TRUE(c.verdict.pass);
        EXPECT_EQ(c.verdict.basis, DesignBasis::Physical);
        EXPECT_NEAR(c.required, kPreheatKw, kPreheatKw * 0.01);
        EXPECT_GE(c.pCapacity, c.required);
        EXPECT_GE(c.pT2, 20.0);
        // Heating adds no moisture.
        EXPECT_NEAR(c.pD2, 1.4833, 0.001);
        const double vw = std::stod(c.vw);
        EXPECT_GE(vw, in.limits.waterVelocityMin);
        EXPECT_LE(vw, in.limits.waterVelocityMax);
        // Ranked by weight.
        EXPECT_GE(c.weight.TotalKg(), lastKg);
        lastKg = c.weight.TotalKg();
        // The window's heating check of the coil's texts at its velocity gives the same figures.
        MainPanelTexts p = in.duty;
        p.coil = CoilPanelOf(c.coil);
        p.vw = c.vw;
        DesignVars dv;
        const HeatingRun run = RunHeatingCheck(dv, p, HeatingSettings{}, {});
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_EQ(run.result.delivered, c.pCapacity);
        EXPECT_EQ(run.result.rating.t2, c.pT2);
        EXPECT_EQ(ShowHeatingResults(run).delivered, c.capacity);
    }
}

// Steam at 0.2 MPa gauge condenses at 133.5 °C (0.3013 MPa absolute) with a latent heat of about
// 2163 kJ/kg (IAPWS-IF97 saturation tables): the condensate is the heat over that latent heat.
TEST(HeatingSelection, SteamCoilsCondenseTheHeatTheyGive) {
    const SelectionResult r = RunSelection(Narrowed(PreheatDuty(0.2)));
    ASSERT_FALSE(r.dutyFailed) << r.dutyProblem;
    ASSERT_FALSE(r.offered.empty());
    for (size_t k = 0; k < r.offered.size() && k < 5; ++k) {
        const RatedCoil& c = r.offered[k];
        SCOPED_TRACE(CoilLabel(c.coil));
        EXPECT_TRUE(c.vw.empty()); // no water side
        EXPECT_TRUE(c.verdict.pass);
        EXPECT_NEAR(std::stod(c.condensate), c.pCapacity / 2163.0 * 3600, c.pCapacity / 2163.0 * 3600 * 0.01);
        EXPECT_NEAR(std::stod(c.tw2), 133.5, 0.6);
    }
}

TEST(HeatingSelection, InputThatCannotHeatRefusesTheDuty) {
    struct Case {
        const char* name;
        std::string t2, tw1;
        WaterSpec water;
        const char* named; // what the refusal names
    } cases[] = {
        {"water colder than the air", "20", "-8", {WaterSide::TemperatureRise, 2}, "water"},
        {"wanted leaving below the entering", "-10", "60", {WaterSide::LeavingTemperature, 50}, "leaving"},
        // Hot water gives its heat: the temperature change asked of it is a drop, and named so.
        {"no drop",
         "20",
         "60",
         {WaterSide::TemperatureRise, 0},
         "the water temperature drop must be positive"},
    };
    for (const auto& c : cases) {
        SelectionInput in = Narrowed(PreheatDuty());
        in.duty.state2[0] = c.t2;
        in.duty.tw1 = c.tw1;
        in.water = c.water;
        const SelectionResult r = RunSelection(in);
        EXPECT_TRUE(r.dutyFailed) << c.name;
        EXPECT_TRUE(r.inputRefused) << c.name;
        EXPECT_NE(r.dutyProblem.find(c.named), std::string::npos) << c.name << ": " << r.dutyProblem;
        EXPECT_TRUE(r.offered.empty()) << c.name;
    }
}

// 58 °C air from 60 °C water: no coil of the family reaches it; a reason names the leaving dry bulb
// (below the wanted) or the heat, with the closest coil.
TEST(HeatingSelection, UnreachableDutySaysWhichRequirement) {
    SelectionInput in = Narrowed(PreheatDuty());
    in.duty.state2[0] = "58";
    const SelectionResult r = RunSelection(in);
    ASSERT_FALSE(r.dutyFailed) << r.dutyProblem;
    EXPECT_TRUE(r.offered.empty());
    ASSERT_FALSE(r.whyNone.empty());
    bool named = false;
    for (const std::string& line : r.whyNone)
        named = named || line.find("leaving dry bulb below 58") != std::string::npos ||
                line.find("heat below") != std::string::npos;
    EXPECT_TRUE(named) << r.whyNone.front();
    // A heating coil that misses the wanted dry bulb leaves the air colder than wanted, never warmer.
    bool dryBulb = false;
    for (const std::string& line : r.whyNone) {
        EXPECT_EQ(line.find("warmer"), std::string::npos) << line;
        if (line.rfind("physical leaving dry bulb below 58 °C", 0) != 0) continue;
        dryBulb = true;
        EXPECT_EQ(line.substr(line.size() - std::string("K colder)").size()), "K colder)") << line;
    }
    std::string all;
    for (const std::string& line : r.whyNone)
        all += line + "\n";
    EXPECT_TRUE(dryBulb) << all;
}

// The hot water's tube velocity by hand, water entering at 90 °C (Kell: 965.31 kg/m³; the flow is
// turned into a velocity at the inlet density, as the heating check turns it back):
//  - 7.2 t/h through two coils is 1 kg/s each; with Fw 2061.6 mm² that is
//    1 / (965.31 · 2.0616e-3) = 0.50249 m/s, to the nearest step 0.50 (not 0.51: rounded, not up;
//    not 1.00: the flow is shared between the coils);
//  - 400 kW dropping the water 90 → 50 °C, cp at the mean 70 °C 4.190 kJ/(kg·K) (IAPWS-95
//    saturated liquid): 400 / (4.190 · 40) = 2.38663 kg/s, 2.47240e-3 m³/s over 1030.17 mm² =
//    2.4000 m/s: 2.40 (cp at the 110 °C the inlet plus half the drop would give, 4.229, gives 2.38);
//  - the same drop given as a drop;
//  - a velocity given is the velocity;
//  - a leaving temperature above the inlet, or steam, has no water velocity.
TEST(HeatingSelection, HotWaterVelocityByHand) {
    struct Case {
        const char* name;
        HeatingWaterBy by;
        double value;
        int qty;
        float fw;
        physics::HeatSource source;
        std::optional<double> vw;
    } cases[] = {
        {"flow, two coils", HeatingWaterBy::Flow, 7.2, 2, 2061.6f, physics::HeatSource::HotWater, 0.50},
        {"leaving 50", HeatingWaterBy::LeavingTemperature, 50, 1, 1030.17f, physics::HeatSource::HotWater,
         2.40},
        {"drop 40", HeatingWaterBy::Drop, 40, 1, 1030.17f, physics::HeatSource::HotWater, 2.40},
        {"velocity given", HeatingWaterBy::Velocity, 1.3, 1, 1030.17f, physics::HeatSource::HotWater, 1.3},
        {"leaving above the inlet", HeatingWaterBy::LeavingTemperature, 95, 1, 1030.17f,
         physics::HeatSource::HotWater, std::nullopt},
        {"steam", HeatingWaterBy::Flow, 7.2, 1, 1030.17f, physics::HeatSource::Steam, std::nullopt},
    };
    for (const auto& c : cases) {
        selection::Duty duty;
        duty.heating = true;
        duty.tw1 = 90;
        duty.required = 400;
        duty.heat.source = c.source;
        duty.heat.waterBy = c.by;
        duty.heat.waterValue = c.value;
        DesignVars g;
        g.Qty = int16_t(c.qty);
        g.Fw = c.fw;
        const std::optional<double> v = selection::HeatingVelocity(duty, g);
        ASSERT_EQ(v.has_value(), c.vw.has_value()) << c.name;
        if (c.vw) {
            EXPECT_DOUBLE_EQ(*v, *c.vw) << c.name;
        }
    }
}

} // namespace
