// The verdict: each requirement judged without tolerance, a coil just inside and just outside each.
#include <cmath>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quelvane
