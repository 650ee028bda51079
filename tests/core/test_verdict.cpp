// The verdict: each requirement judged without tolerance, a coil just inside and just outside each.
#include <cmath>

#include <gtest/gtest.h>

#include "coil/CheckSequence.h"
#include "physics/PhysicalRating.h"
#include "verdict/CheckVerdict.h"
#include "verdict/Verdict.h"

namespace quelvane {
namespace {

// A duty of 14 °C / 9.0 g/kg, 191.1 kW, with every limit given.
Requirements Duty() {
    Requirements r;
    r.t2 = 14;
    r.d2 = 9.0;
    r.capacity = 191.1;
    r.limits.capacityFactor = 1.05; // 200.655 kW required
    r.limits.airDropMax = 180;
    r.limits.waterDropMax = 50;
    r.limits.vyMax = 2.5;
    r.limits.casingWidth = 2100;
    r.limits.casingHeight = 1500;
    return r;
}

// A coil that keeps every requirement with room to spare.
Performance Good() {
    Performance p;
    p.t2 = 13.8;
    p.d2 = 8.9;
    p.capacity = 210;
    p.airDrop = 150;
    p.waterDrop = 40;
    p.vy = 2.3;
    p.width = 2000;
    p.height = 722;
    p.qty = 2; // stacked: 2000 × 1444
    return p;
}

struct Case {
    const char* name;
    void (*change)(Performance&);
    const char* missed; // the first requirement missed, or nullptr
};

const Case kCases[] = {
    {"meets", [](Performance&) {}, nullptr},
    {"leaving dry bulb equal", [](Performance& p) { p.t2 = 14; }, nullptr},
    {"leaving dry bulb a hundredth warmer", [](Performance& p) { p.t2 = 14.01; }, "leaving-dry-bulb"},
    {"leaving moisture equal", [](Performance& p) { p.d2 = 9.0; }, nullptr},
    // Formerly passed under a 0.05 g/kg tolerance.
    {"leaving moisture 9.049 against 9.0", [](Performance& p) { p.d2 = 9.049; }, "leaving-moisture"},
    // 191.1 × 1.05 = 200.655 kW.
    {"capacity at the margin", [](Performance& p) { p.capacity = 200.655; }, nullptr},
    {"capacity just short of the margin", [](Performance& p) { p.capacity = 200.65; }, "capacity"},
    {"air drop at its limit", [](Performance& p) { p.airDrop = 180; }, nullptr},
    {"air drop over", [](Performance& p) { p.airDrop = 180.4; }, "air-drop"},
    {"water drop over", [](Performance& p) { p.waterDrop = 50.01; }, "water-drop"},
    {"face velocity over", [](Performance& p) { p.vy = 2.51; }, "face-velocity"},
    // Stacked 2 × 760 = 1520 > 1500, side by side 4000 > 2100.
    {"casing too low", [](Performance& p) { p.height = 760; }, "casing-height"},
    // Side by side fits where stacked does not: 2 × 1000 = 2000 ≤ 2100, 1000 ≤ 1500.
    {"side by side",
     [](Performance& p) {
         p.width = 1000;
         p.height = 1000;
     },
     nullptr},
    {"not a number", [](Performance& p) { p.capacity = std::nan(""); }, "capacity"},
};

TEST(Verdict, EachRequirementWithoutTolerance) {
    for (const Case& c : kCases) {
        Performance p = Good();
        c.change(p);
        const Verdict v = Judge(Duty(), DesignBasis::Physical, p);
        const RequirementCheck* miss = v.FirstMiss();
        EXPECT_EQ(v.pass, c.missed == nullptr) << c.name;
        EXPECT_EQ(miss ? miss->name : std::string(), c.missed ? c.missed : "") << c.name;
    }
}

TEST(Verdict, RequirementsListedWithTheirFigures) {
    const Verdict v = Judge(Duty(), DesignBasis::Physical, Good());
    ASSERT_EQ(v.requirements.size(), 8u);
    EXPECT_EQ(v.requirements[2].name, "capacity");
    EXPECT_DOUBLE_EQ(v.requirements[2].required, 191.1 * 1.05);
    EXPECT_TRUE(v.requirements[2].atLeast);
    // Stacked: the casing's values are 2000 wide and 2 × 722 high.
    EXPECT_DOUBLE_EQ(v.requirements[6].value, 2000);
    EXPECT_DOUBLE_EQ(v.requirements[7].value, 1444);
    EXPECT_EQ(VerdictLineZh(v), "满足工况（物理模型）");
}

TEST(Verdict, LimitsNotGivenAreNotJudged) {
    Requirements r = Duty();
    r.limits = {};
    Performance p = Good();
    p.airDrop = 1e6;
    const Verdict v = Judge(r, DesignBasis::Method, p);
    EXPECT_TRUE(v.pass);
    EXPECT_EQ(v.requirements.size(), 3u);
    EXPECT_EQ(VerdictLineZh(v), "满足工况（经验公式）");
}

TEST(Verdict, LineNamesTheFirstMiss) {
    Performance p = Good();
    p.d2 = 9.049;
    const Verdict v = Judge(Duty(), DesignBasis::Physical, p);
    EXPECT_EQ(VerdictLineZh(v), "不满足工况（物理模型）：出风含湿量9.049g/kg，要求≤9g/kg");
    EXPECT_EQ(VerdictLineEn(v),
              "fails the duty (physical): leaving moisture 9.049 g/kg, required at most 9 g/kg");
}

TEST(Verdict, CrossCheckLine) {
    Performance design = Good(), other = Good();
    design.capacity = 194.95;
    other.capacity = 208.2; // (208.2 − 194.95) / 194.95 = +6.797 %
    EXPECT_EQ(CrossCheckLineZh(DesignBasis::Physical, design, other, 1.09),
              "经验公式校核：安全系数 1.09，冷量 208.2 kW（较物理模型 +6.8 %）");
    // (194.95 − 208.2) / 208.2 = −6.364 %
    EXPECT_EQ(CrossCheckLineZh(DesignBasis::Method, other, design, 1.09),
              "物理模型校核：冷量 194.95 kW（较经验公式 −6.4 %），出风 13.8 ℃ / 8.9 g/kg");
}

TEST(Verdict, BasisNames) {
    EXPECT_EQ(DesignBasisFromName("physical"), DesignBasis::Physical);
    EXPECT_EQ(DesignBasisFromName("method"), DesignBasis::Method);
    EXPECT_FALSE(DesignBasisFromName("Physical"));
}

// A heating duty: the air warmed to at least 25 °C, 40 kW required with a 10 % margin (44 kW), the
// water drop at most 30 kPa and a casing 1100 × 1600 mm. The coil's figures come from its heating
// rating as HeatingPerformance takes them: two coils of 1000 × 760 mm (stacked 1000 × 1520), the
// heat of both, the drops of one.
physics::HeatingRating HeatingCoilRating() {
    physics::HeatingRating r;
    r.ok = true;
    r.t2 = 25.5;
    r.d2 = 3.23;
    r.ts2 = 12.1;
    r.q = 46.0; // both coils
    r.dpAir = 48;
    r.dpWater = 21;
    return r;
}
DesignVars TwoHeatingCoils() {
    DesignVars dv;
    dv.B1 = 1000;
    dv.H1 = 760;
    dv.Qty = 2;
    dv.Vy = 2.19f;
    return dv;
}
RequirementLimits HeatingLimits() {
    RequirementLimits L;
    L.capacityFactor = 1.1;
    L.waterDropMax = 30;
    L.casingWidth = 1100;
    L.casingHeight = 1600;
    return L;
}

TEST(Verdict, HeatingDutyWantsTheAirAtLeastAsWarmAndTheHeat) {
    const Requirements req = HeatingRequirements(25, 40, HeatingLimits());
    EXPECT_TRUE(req.heating);
    const Performance perf = HeatingPerformance(HeatingCoilRating(), TwoHeatingCoils());
    // The rating's own figures, the heat of both coils as it stands (not once more per coil).
    EXPECT_EQ(perf.t2, 25.5);
    EXPECT_EQ(perf.capacity, 46.0);
    EXPECT_EQ(perf.airDrop, 48);
    EXPECT_EQ(perf.waterDrop, 21);
    EXPECT_EQ(perf.qty, 2);
    EXPECT_EQ(perf.width, 1000);
    EXPECT_EQ(perf.height, 760);
    EXPECT_FLOAT_EQ(perf.vy, 2.19f);

    const Verdict v = Judge(req, DesignBasis::Physical, perf);
    EXPECT_TRUE(v.pass) << VerdictLineEn(v);
    // No moisture requirement: the air's moisture passes a heating coil unchanged.
    std::vector<std::string> names;
    for (const auto& r : v.requirements)
        names.emplace_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"leaving-dry-bulb", "capacity", "water-drop", "casing-width",
                                               "casing-height"}));
    EXPECT_EQ(v.requirements[0].required, 25);
    EXPECT_TRUE(v.requirements[0].atLeast);
    EXPECT_EQ(RequiredText(v.requirements[0]), "≥25 °C");
    EXPECT_EQ(v.requirements[1].zh, "加热量");
    EXPECT_DOUBLE_EQ(v.requirements[1].required, 44); // 40 × 1.1
    EXPECT_TRUE(v.requirements[1].atLeast);
    // Stacked: 1000 wide, 2 × 760 = 1520 high.
    EXPECT_EQ(v.requirements[3].value, 1000);
    EXPECT_EQ(v.requirements[4].value, 1520);
}

TEST(Verdict, HeatingDutyEachRequirementWithoutTolerance) {
    struct Case {
        const char* name;
        void (*change)(physics::HeatingRating&);
        const char* missed;
    } cases[] = {
        {"meets", [](physics::HeatingRating&) {}, nullptr},
        {"leaving exactly as wanted", [](physics::HeatingRating& r) { r.t2 = 25; }, nullptr},
        {"leaving a hundredth colder", [](physics::HeatingRating& r) { r.t2 = 24.99; }, "leaving-dry-bulb"},
        {"far warmer than wanted", [](physics::HeatingRating& r) { r.t2 = 40; }, nullptr},
        // 40 × 1.1 = 44 kW: the margin binds, not the duty's 40.
        {"heat at the margin", [](physics::HeatingRating& r) { r.q = 44; }, nullptr},
        {"heat between the duty and the margin", [](physics::HeatingRating& r) { r.q = 43.9; }, "capacity"},
        {"water drop over", [](physics::HeatingRating& r) { r.dpWater = 30.5; }, "water-drop"},
        // The air drop has no limit here: a large one is not judged, and is not the water's.
        {"air drop large", [](physics::HeatingRating& r) { r.dpAir = 400; }, nullptr},
        {"leaving moisture of no concern", [](physics::HeatingRating& r) { r.d2 = 30; }, nullptr},
    };
    for (const Case& c : cases) {
        physics::HeatingRating r = HeatingCoilRating();
        c.change(r);
        const Verdict v = Judge(HeatingRequirements(25, 40, HeatingLimits()), DesignBasis::Physical,
                                HeatingPerformance(r, TwoHeatingCoils()));
        const RequirementCheck* miss = v.FirstMiss();
        EXPECT_EQ(v.pass, c.missed == nullptr) << c.name;
        EXPECT_EQ(miss ? miss->name : std::string(), c.missed ? c.missed : "") << c.name;
    }
    // Two coils that fit only side by side (2 × 1000 = 2000 > 1100): the casing misses.
    DesignVars wide = TwoHeatingCoils();
    wide.H1 = 900; // stacked 1800 > 1600
    const Verdict v = Judge(HeatingRequirements(25, 40, HeatingLimits()), DesignBasis::Physical,
                            HeatingPerformance(HeatingCoilRating(), wide));
    ASSERT_NE(v.FirstMiss(), nullptr);
    EXPECT_EQ(v.FirstMiss()->name, "casing-height");
}

// A coil of 10 rows (no method correlation) on the physical basis: judged on its physical rating,
// against the duty's capacity Q = (i1 − i2)·G·ρ1/3600 that the check of an 8-row coil on the same
// duty computes (the duty's capacity does not depend on the coil). By hand from the panel: 6000 m³/h
// at 1.13 kg/m³ from 90.7 to 35.5 kJ/kg: 6000 × 1.13 × 55.2 / 3600 = 104.0 kW (without the density
// it would be 92.0). On the method's basis the coil is not judged.
TEST(Verdict, TenRowsJudgedOnThePhysicalRatingAgainstTheDutysCapacity) {
    SequenceHooks hooks;
    hooks.message = [](const std::string&, const std::string&) {};
    MainPanelTexts p8;
    DesignVars dv8;
    const CheckRun run8 = RunCoilCheck(dv8, p8, hooks);
    ASSERT_EQ(run8.outcome, CheckOutcome::Completed);

    MainPanelTexts p;
    p.coil[3] = "10";
    DesignVars dv;
    const CheckRun run = RunCoilCheck(dv, p, hooks);
    ASSERT_NE(run.outcome, CheckOutcome::Completed);
    const physics::PhysicalRating rating = physics::RateRun(run);
    ASSERT_TRUE(rating.ok) << rating.problem;

    const CheckAssessment a = AssessCheck(run, p, rating, RequirementLimits{}, DesignBasis::Physical);
    ASSERT_TRUE(a.judged) << a.problem;
    EXPECT_EQ(a.design.capacity, rating.qTotal);
    const RequirementCheck& capacity = a.verdict.requirements[2];
    ASSERT_EQ(capacity.name, "capacity");
    EXPECT_DOUBLE_EQ(capacity.required, double(run8.vars.Q));
    EXPECT_NEAR(capacity.required, 104.0, 104.0 * 0.01);

    const CheckAssessment m = AssessCheck(run, p, rating, RequirementLimits{}, DesignBasis::Method);
    EXPECT_FALSE(m.judged);
    EXPECT_EQ(m.problemZh, "校核计算未完成，无法判定");
}

} // namespace
} // namespace quelvane
