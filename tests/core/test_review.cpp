// The plausibility review: each finding at its threshold and just beyond it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/Review.h"

using namespace quelvane;

namespace {

// A plausible completed check: 34 °C / 21.994 g/kg (dew point 26.5 °C) cooled to 13 °C /
// 8.859 g/kg (dew point 12.2 °C) with 7 °C water leaving at 11.8 °C, 2.19 m/s across the face and
// 1.5 m/s in the tubes, 8 rows, safety factor 1.
DesignVars Plausible() {
    DesignVars dv;
    dv.Patm = 101325;
    dv.t1 = 34;
    dv.d1 = 21.994f;
    dv.t2 = 13;
    dv.d2 = 8.859f;
    dv.Tw1 = 7;
    dv.Tw2 = 11.8f;
    dv.EgNeed = 0.7777778f;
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
        // 34 °C water is above the entering dew point as well.
        {"leaving water at the entering dry bulb",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 34; },
         {"water-above-air", "coil-partly-dry"}},
        {"leaving water just above the entering dew point",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 26.6f; },
         {"coil-partly-dry"}},
        {"leaving water just below the entering dew point",
         [](DesignVars& dv, CheckResult&) { dv.Tw2 = 26.4f; },
         {}},
        {"leaving air wetter", [](DesignVars& dv, CheckResult&) { dv.d2 = 22; }, {"air-gains-moisture"}},
        {"same moisture", [](DesignVars& dv, CheckResult&) { dv.d2 = dv.d1; }, {}},
        // 5 g/kg: pq = 101325 · 5 / 626.98 = 808 Pa, L = ln(808 / 611.12) = 0.279, dew point
        // 243.12 · 0.279 / 17.341 = 3.9 °C, below the 7 °C water; 6.5 g/kg: 1048 Pa, 7.7 °C.
        {"dried below the water's reach",
         [](DesignVars& dv, CheckResult&) { dv.d2 = 5; },
         {"dew-below-water"}},
        {"dried within the water's reach", [](DesignVars& dv, CheckResult&) { dv.d2 = 6.5f; }, {}},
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
    r.TAch = 13.42533f; // shown 13.4: 0.4 K short of 13 °C
    r.SafetyFactor = 1 - (13.4 - 13.0) / 21.0;
    const auto findings = ReviewCheck(dv, r);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].level, FindingLevel::Warning);
    EXPECT_EQ(findings[0].subject, FindingSubject::SafetyFactor);
    EXPECT_EQ(findings[0].zh, "安全系数0.98<1：可达出风温度13.4℃，比要求的13℃高0.4K");
    EXPECT_EQ(findings[0].en,
              "safety factor 0.98 < 1: the coil reaches 13.4 °C, 0.4 K above the required 13 °C");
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
