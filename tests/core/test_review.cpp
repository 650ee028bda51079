// The plausibility review: each finding at its threshold and just beyond it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/Review.h"

using namespace quelvane;

namespace {

// A plausible completed check: 27 °C / 11.164 g/kg (50 %; dew point 15.76 °C: pq = 101325 ·
// 11.164 / 633.144 = 1786.7 Pa, L = ln(1786.7 / 611.12) = 1.07288, 243.12 · 1.07288 / 16.5471)
// cooled to 13 °C / 8.859 g/kg (dew point 12.2 °C) with 7 °C water leaving at 11.8 °C, 2.19 m/s
// across the face and 1.5 m/s in the tubes, 8 rows, safety factor 1. The driest air the 7 °C water
// can give at 13 °C holds 7.506 g/kg (test_reach.cpp), so the duty is within reach.
DesignVars Plausible() {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = 27;
    dv.d1 = 11.164f;
    dv.t2 = 13;
    dv.d2 = 8.859f;
    dv.Tw1 = 7;
    dv.Tw2 = 11.8f;
    dv.EgNeed = 0.7f;
    dv.Vy = 2.19f;
    dv.Vw = 1.5f;
    dv.Row = 8;
    return dv;
}

std::vector<std::string> Codes(const std::vector<Finding>& findings) {
    std::vector<std::string> codes;
    for (const auto& f : findings)
        codes.push_back(f.code);
    return codes;
}

} // namespace

TEST(Review, EachFindingAtItsThreshold) {
    struct Case {
        const char* name;
        void (*change)(DesignVars&, CheckResult&);
        std::vector<std::string> codes;
    } cases[] = {
        {"plausible", [](DesignVars&, CheckResult&) {}, {}},
        {"face velocity 2.5", [](DesignVars& dv, CheckResult&) { dv.Vy = 2.5f; }, {}},
        {"face velocity 2.51", [](DesignVars& dv, CheckResult&) { dv.Vy = 2.51f; }, {"face-velocity-high"}},
        {"face velocity 1.5", [](DesignVars& dv, CheckResult&) { dv.Vy = 1.5f; }, {}},
        {"face velocity 1.49", [](DesignVars& dv, CheckResult&) { dv.Vy = 1.49f; }, {"face-velocity-low"}},
        {"water velocity 0.6", [](DesignVars& dv, CheckResult&) { dv.Vw = 0.6f; }, {}},
        {"water velocity 0.59", [](DesignVars& dv, CheckResult&) { dv.Vw = 0.59f; }, {"water-velocity"}},
        {"water velocity 2.0", [](DesignVars& dv, CheckResult&) { dv.Vw = 2.0f; }, {}},
        {"water velocity 2.01", [](DesignVars& dv, CheckResult&) { dv.Vw = 2.01f; }, {"water-velocity"}},
        {"required efficiency 1",
         [](DesignVars& dv, CheckResult&) { dv.EgNeed = 1; },
         {"required-efficiency"}},
        // 27 °C water is above the entering dew point as well.
        {"leaving water at the entering dry bulb",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 27; },
         {"water-above-air", "coil-partly-dry"}},
        {"leaving water just above the entering dew point",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 15.8f; },
         {"coil-partly-dry"}},
        {"leaving water just below the entering dew point",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 15.7f; },
         {}},
        {"leaving air wetter", [](DesignVars& dv, CheckResult&) { dv.d2 = 11.2f; }, {"air-gains-moisture"}},
        {"same moisture", [](DesignVars& dv, CheckResult&) { dv.d2 = dv.d1; }, {}},
        // 5 g/kg: pq = 101325 · 5 / 626.98 = 808 Pa, L = ln(808 / 611.12) = 0.279, dew point
        // 243.12 · 0.279 / 17.341 = 3.9 °C, below the 7 °C water; 6.5 g/kg: 1048 Pa, 7.7 °C, a dew
        // point the water passes, yet below the 7.506 g/kg the water can give at 13 °C.
        {"dried below the water's dew point",
         [](DesignVars& dv, CheckResult&) { dv.d2 = 5; },
         {"dew-below-water", "leaving-unreachable"}},
        {"dried below the driest reachable",
         [](DesignVars& dv, CheckResult&) { dv.d2 = 6.5f; },
         {"leaving-unreachable"}},
        // 7.6 g/kg lies within reach, but the line through it (slope (11.164 − 7.6)/14 = 0.255
        // g/kg per K) runs below saturation until about 5.6 °C, below the 7 °C water: the edge of
        // reach. 8 g/kg meets saturation at 8.9 °C, above the water.
        {"at the edge of reach",
         [](DesignVars& dv, CheckResult&) { dv.d2 = 7.6f; },
         {"leaving-edge-of-reach"}},
        {"within reach", [](DesignVars& dv, CheckResult&) { dv.d2 = 8; }, {}},
        // Plain water freezes at 0 °C, and water within 3 K above it is a warning; the duty stays
        // within reach of water at 0 .. 3.1 °C.
        {"water at 0 °C", [](DesignVars& dv, CheckResult&) { dv.Tw1 = 0; }, {"water-freezes"}},
        {"water at 0.1 °C", [](DesignVars& dv, CheckResult&) { dv.Tw1 = 0.1f; }, {"water-freezes"}},
        {"water at 3 °C", [](DesignVars& dv, CheckResult&) { dv.Tw1 = 3; }, {"water-freezes"}},
        {"water at 3.1 °C", [](DesignVars& dv, CheckResult&) { dv.Tw1 = 3.1f; }, {}},
        // The factor as shown with two decimals, ties to even on the double held: 0.9951 shows "1",
        // 0.9949 shows "0.99".
        {"safety factor shown 1", [](DesignVars&, CheckResult& r) { r.SafetyFactor = 0.9951; }, {}},
        {"safety factor shown 0.99",
         [](DesignVars&, CheckResult& r) { r.SafetyFactor = 0.9949; },
         {"safety-below-1"}},
        {"safety factor 0.99",
         [](DesignVars&, CheckResult& r) { r.SafetyFactor = 0.99; },
         {"safety-below-1"}},
        // Air with the same 5 g/kg in and out (dew point 3.9 °C, below the 7 °C water) is not
        // dried at all: no finding about drying too far; the 11.8 °C water is above its dew point.
        {"dry air with unchanged moisture",
         [](DesignVars& dv, CheckResult&) { dv.d1 = dv.d2 = 5; },
         {"coil-partly-dry"}},
        // No pressure in the record: the standard 101325 Pa, where the entering dew point is
        // 26.5 °C (pq = 101325 · 21.994 / 643.974 = 3460.6 Pa, L = ln(3460.6 / 611.12) = 1.7339,
        // 243.12 · 1.7339 / 15.8861 = 26.54 °C).
        {"no pressure: the standard one",
         [](DesignVars& dv, CheckResult&) {
             dv.Patm = 0;
             dv.Tw2 = 26.6f;
         },
         {"coil-partly-dry"}},
        {"1 row", [](DesignVars& dv, CheckResult&) { dv.Row = 1; }, {"few-rows"}},
        {"no rows in the record", [](DesignVars& dv, CheckResult&) { dv.Row = 0; }, {}},
        {"3 rows", [](DesignVars& dv, CheckResult&) { dv.Row = 3; }, {"few-rows"}},
        {"4 rows", [](DesignVars& dv, CheckResult&) { dv.Row = 4; }, {}},
        {"errors before warnings before notes",
         [](DesignVars& dv, CheckResult& r) {
             dv.Row = 1;
             dv.Vw = 3;
             r.SafetyFactor = 0.5;
             dv.EgNeed = 1.2f;
         },
         {"required-efficiency", "safety-below-1", "water-velocity", "few-rows"}},
    };
    for (const auto& c : cases) {
        DesignVars dv = Plausible();
        CheckResult r;
        r.SafetyFactor = 1;
        r.TAch = 13;
        c.change(dv, r);
        const auto findings = ReviewCheck(dv, r);
        EXPECT_EQ(Codes(findings), c.codes) << c.name;
        EXPECT_EQ(HasErrorFinding(findings),
                  !findings.empty() && findings.front().level == FindingLevel::Error)
            << c.name;
    }
}

TEST(Review, TextsGiveTheFigures) {
    DesignVars dv = Plausible();
    CheckResult r;
    r.TAch = 13.42533f;                        // shown 13.4: 0.4 K short of 13 °C
    r.SafetyFactor = 1 - (13.4 - 13.0) / 14.0; // 0.9714, shown 0.97
    const auto findings = ReviewCheck(dv, r);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].level, FindingLevel::Warning);
    EXPECT_EQ(findings[0].subject, FindingSubject::SafetyFactor);
    EXPECT_EQ(findings[0].zh, "安全系数0.97<1：可达出风温度13.4℃，比要求的13℃高0.4K");
    EXPECT_EQ(findings[0].en,
              "safety factor 0.97 < 1: the coil reaches 13.4 °C, 0.4 K above the required 13 °C");
}

TEST(Review, OnlyCompletedRunsAreReviewed) {
    CheckRun run;
    run.vars = Plausible();
    run.vars.EgNeed = 2;
    run.result.SafetyFactor = 1;
    run.outcome = CheckOutcome::Failed;
    EXPECT_TRUE(ReviewRun(run).empty());
    run.outcome = CheckOutcome::Completed;
    EXPECT_EQ(Codes(ReviewRun(run)), std::vector<std::string>{"required-efficiency"});
}

// The reach error names both moisture contents and the colder water that would reach the duty. At
// 27 °C / 11.164 g/kg → 13 °C the driest path runs on a surface at the water temperature all the
// way (the entering state lies below the saturation curve's tangent at 7 °C, 6.212 + 0.428 · 20 =
// 14.8 g/kg), so the bound is the closed form W = Ws(Tw1) + (d1 − Ws(Tw1)) · r^n, r = (13 − Tw1) /
// (27 − Tw1), n = 0.85^(−2/3) = 1.11443:
//   Tw1 7 °C:   ps 1001.96 Pa, Ws 6.21192, r 0.3,     r^n 0.261389, W 7.50634 (shown 7.507);
//   Tw1 6.9 °C: ps 995.103 Pa, Ws 6.16899, r 0.303483, r^n 0.264772, W 7.49153 ≤ 7.5.
// 7.5 g/kg is thus out of reach of 7 °C water and within reach of 6.9 °C water.
TEST(Review, ReachErrorGivesBothMoistureContentsAndTheRemedy) {
    DesignVars dv = Plausible();
    dv.d2 = 7.5f;
    CheckResult r;
    r.SafetyFactor = 1;
    r.TAch = 13;
    const auto findings = ReviewCheck(dv, r);
    ASSERT_EQ(Codes(findings), std::vector<std::string>{"leaving-unreachable"});
    EXPECT_EQ(findings[0].level, FindingLevel::Error);
    EXPECT_EQ(findings[0].zh,
              "出风含湿量7.5g/kg低于7℃冷水在13℃可达最低值7.507g/kg；需冷水初温≤6.9℃或d2≥7.507g/kg");
    EXPECT_EQ(findings[0].en,
              "leaving moisture content 7.5 g/kg lies below 7.507 g/kg, the driest air any coil can "
              "give at 13 °C with water entering at 7 °C: no coil can reach it; lower the water "
              "inlet to 6.9 °C or below, or allow 7.507 g/kg or more leaving");
}

// The freezing judgement is the fluid's. Freezing points by Melinder (2010), worked from the
// tables' polynomials: 30 % ethylene glycol −14.58 °C, 10 % propylene glycol −2.87 °C (the book's
// tables: about −15 and −3 °C). With the fluid entering at −5 °C the glycol at 30 % is safe (−5 lies
// 9.6 K above its freezing point), the glycol at 10 % freezes; at −1 °C the 10 % glycol lies 1.9 K
// above it, a warning. Any glycol adds the note that the method's own figures are those of water.
TEST(Review, FreezingJudgementIsTheFluids) {
    using physics::Fluid;
    using physics::FluidKind;
    struct Case {
        const char* name;
        Fluid fluid;
        float tw1;
        std::vector<std::string> codes;
        FindingLevel level; // of water-freezes, where it appears
    } cases[] = {
        {"30 % EG at -5 °C", {FluidKind::EthyleneGlycol, 30}, -5, {"fluid-method-water"}, FindingLevel::Note},
        {"10 % PG at -5 °C",
         {FluidKind::PropyleneGlycol, 10},
         -5,
         {"water-freezes", "fluid-method-water"},
         FindingLevel::Error},
        {"10 % PG at -1 °C",
         {FluidKind::PropyleneGlycol, 10},
         -1,
         {"water-freezes", "fluid-method-water"},
         FindingLevel::Warning},
        {"10 % PG at 0.2 °C",
         {FluidKind::PropyleneGlycol, 10},
         0.2f,
         {"fluid-method-water"},
         FindingLevel::Note},
        {"water at -5 °C", {}, -5, {"water-freezes"}, FindingLevel::Error},
    };
    for (const auto& c : cases) {
        DesignVars dv = Plausible();
        dv.Tw1 = c.tw1;
        CheckResult r;
        r.SafetyFactor = 1;
        r.TAch = 13;
        const auto findings = ReviewCheck(dv, r, ReviewDepth::Full, c.fluid);
        EXPECT_EQ(Codes(findings), c.codes) << c.name;
        for (const auto& f : findings) {
            if (f.code == "water-freezes") {
                EXPECT_EQ(f.level, c.level) << c.name;
            }
        }
    }
    DesignVars dv = Plausible();
    dv.Tw1 = -5;
    CheckResult r;
    r.SafetyFactor = 1;
    const auto pg = ReviewCheck(dv, r, ReviewDepth::Full, {FluidKind::PropyleneGlycol, 10});
    EXPECT_EQ(pg[0].zh, "冷水初温-5℃不高于丙二醇 10%的冰点-2.9℃：介质在此温度下结冰");
    EXPECT_EQ(pg[1].en, "the fluid is propylene glycol 10 %: the method's K, water flow and pressure drops "
                        "are those of plain water; the physical rating is the answer for this fluid");
}

// Plain water at 0 °C is the plain-water error (the method has no antifreeze), the same as below
// 0 °C; only a glycol is judged against its freezing point, and plain water just above 0 °C is the
// warning within 3 K of it.
TEST(Review, PlainWaterAtZeroIsThePlainWaterError) {
    struct Case {
        float tw1;
        FindingLevel level;
        const char* zh;
        const char* en;
    } cases[] = {
        {0, FindingLevel::Error, "冷水初温0℃不高于0℃：清水在此温度下结冰，本算法不含乙二醇等防冻液",
         "water inlet 0 °C is at or below 0 °C: plain water freezes; the method has no glycol or other "
         "antifreeze"},
        {-0.5f, FindingLevel::Error, "冷水初温-0.5℃不高于0℃：清水在此温度下结冰，本算法不含乙二醇等防冻液",
         "water inlet -0.5 °C is at or below 0 °C: plain water freezes; the method has no glycol or "
         "other antifreeze"},
        {0.5f, FindingLevel::Warning, "冷水初温0.5℃距水的冰点0℃不足3K：管内有结冰危险",
         "fluid inlet 0.5 °C lies within 3 K of the freezing point 0 °C of water: the tubes may freeze"},
    };
    for (const auto& c : cases) {
        DesignVars dv = Plausible();
        dv.Tw1 = c.tw1;
        CheckResult r;
        r.SafetyFactor = 1;
        r.TAch = 13;
        const Finding* freezes = nullptr;
        const auto findings = ReviewCheck(dv, r);
        for (const auto& f : findings)
            if (f.code == "water-freezes") freezes = &f;
        ASSERT_NE(freezes, nullptr) << c.tw1;
        EXPECT_EQ(freezes->level, c.level) << c.tw1;
        EXPECT_EQ(freezes->zh, c.zh) << c.tw1;
        EXPECT_EQ(freezes->en, c.en) << c.tw1;
    }
}
