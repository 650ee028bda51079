#include <gtest/gtest.h>

#include "air/EnthalpyConvert.h"
#include "numbers/NumText.h"

using namespace quelvane;

TEST(EnthalpyConvert, KcalAndKjWithTheFactor418) {
    struct Case {
        const char* input;
        bool toKcal;
        const char* expected;
    } cases[] = {
        {"1", false, "4.18"},
        {"1", true, "0.239234449760766"},
        {"100", true, "23.9234449760766"},
        {"25", false, "104.5"},
        {"12abc", false, "50.16"},
        {"", false, "0"},
        {"-2", false, "-8.36"},
        {"4.18", true, "1"},
    };
    for (const auto& c : cases) {
        double x = NumVal(c.input);
        auto r = c.toKcal ? KjToKcal(x) : KcalToKj(x);
        ASSERT_TRUE(r.has_value()) << c.input;
        EXPECT_EQ(DblStr(*r), c.expected) << c.input << (c.toKcal ? " kJ" : " kcal");
    }
}

TEST(EnthalpyConvert, ProductIsTheDoubleOfTheFactorTimesTheValue) {
    EXPECT_EQ(*KcalToKj(0.1), 4.18 * 0.1);
    EXPECT_EQ(*KjToKcal(0.1), 0.1 / 4.18);
}

TEST(EnthalpyConvert, ResultsBeyondTheDoubleRangeAreRefused) {
    EXPECT_FALSE(KcalToKj(1e308).has_value());
    EXPECT_FALSE(KcalToKj(NumVal("1e999")).has_value());
    EXPECT_FALSE(KjToKcal(NumVal("-1e999")).has_value());
    EXPECT_TRUE(KjToKcal(1e308).has_value());
}
