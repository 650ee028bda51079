#include <gtest/gtest.h>

#include <cmath>

#include "air/Mixing.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

// The states the main window's compute commands leave: t1 34, i1 90.7, d1 22; t2 13, i2 35.5,
// d2 8.86.
MixedTexts MixDesignStates(const char* ratioText) {
    auto a = FreshAirFraction(ratioText);
    EXPECT_TRUE(a.has_value()) << ratioText;
    auto m = MixStates(34.0f, 90.7f, 22.0f, 13.0f, 35.5f, 8.86f, a.value_or(0));
    EXPECT_TRUE(m.has_value()) << ratioText;
    return MixedStateTexts(m.value_or(MixedState{}));
}

} // namespace

TEST(Mixing, MixesDryBulbEnthalpyAndMoistureByTheRatio) {
    struct Case {
        const char* ratio;
        const char *t3, *i3, *d3;
    } cases[] = {
        {"15", "16.15", "43.78", "10.8"},
        {"30", "19.3", "52.06", "12.8"},
        {"0", "13", "35.5", "8.9"},
        {"100", "34", "90.7", "22"},
        // Nothing limits the ratio: a fresh-air flow above the total extrapolates.
        {"117", "37.57", "100.084", "24.2"},
        {"abc", "13", "35.5", "8.9"},
    };
    for (const auto& c : cases) {
        MixedTexts t = MixDesignStates(c.ratio);
        EXPECT_EQ(t.t3, c.t3) << c.ratio;
        EXPECT_EQ(t.i3, c.i3) << c.ratio;
        EXPECT_EQ(t.d3, c.d3) << c.ratio;
    }
}

TEST(Mixing, FractionIsHeldAsASingle) {
    // 30 / 100 rounded to single precision (0.300000012), not the double 0.3: the mixed dry bulb is
    // then the single just above 19.3, and i3 exactly the single 52.06. Both still show as "19.3"
    // and "52.06".
    EXPECT_EQ(FreshAirFraction("30"), 0.3f);
    auto m = MixStates(34.0f, 90.7f, 22.0f, 13.0f, 35.5f, 8.86f, *FreshAirFraction("30"));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->t3, std::nextafter(19.3f, 20.0f));
    EXPECT_EQ(m->i3, 52.06f); // the double 0.3 gives the single below it
    EXPECT_EQ(SngStr(m->d3), "12.802");
}

TEST(Mixing, NothingComputedYetGivesZeros) {
    auto m = MixStates(0, 0, 0, 0, 0, 0, *FreshAirFraction("15"));
    ASSERT_TRUE(m.has_value());
    MixedTexts t = MixedStateTexts(*m);
    EXPECT_EQ(t.t3, "0");
    EXPECT_EQ(t.i3, "0");
    EXPECT_EQ(t.d3, "0");
}

TEST(Mixing, ValuesBeyondTheSingleRangeAreRefused) {
    EXPECT_FALSE(FreshAirFraction("1e400").has_value());
    EXPECT_FALSE(FreshAirFraction("1e41").has_value()); // 1e39 after the division
    EXPECT_TRUE(FreshAirFraction("1e40").has_value());  // 1e38 fits
    EXPECT_FALSE(MixStates(3e38f, 0, 0, -3e38f, 0, 0, 1e5f).has_value());
    EXPECT_FALSE(MixStates(0, 0, 3e38f, 0, 0, 0, 10.0f).has_value());
}

TEST(MixingAirFlows, SplitsTheTotalAsThePanelDoes) {
    // Total 6000: fresh 1000 gives return 5000 and ratio 17; return 4500 gives fresh 1500 and
    // ratio 25; fresh 7000 gives return -1000 and ratio 117.
    EXPECT_EQ(DblStr(ReturnAirFlow(6000, 1000)), "5000");
    EXPECT_EQ(DblStr(*FreshAirRatioPercent(1000, 6000)), "17");
    EXPECT_EQ(DblStr(FreshAirFromReturn(6000, 4500)), "1500");
    EXPECT_EQ(DblStr(*FreshAirRatioPercent(1500, 6000)), "25");
    EXPECT_EQ(DblStr(ReturnAirFlow(6000, 7000)), "-1000");
    EXPECT_EQ(DblStr(*FreshAirRatioPercent(7000, 6000)), "117");
    // 0.125 lies exactly between 0.12 and 0.13 only as a decimal; the double held is rounded.
    EXPECT_EQ(DblStr(*FreshAirRatioPercent(750, 6000)), "12");
    EXPECT_EQ(DblStr(*FreshAirRatioPercent(0, 6000)), "0");
}

TEST(MixingAirFlows, ZeroTotalGivesNoRatio) {
    EXPECT_FALSE(FreshAirRatioPercent(900, 0).has_value());
    EXPECT_FALSE(FreshAirRatioPercent(0, 0).has_value());
    EXPECT_FALSE(FreshAirRatioPercent(0, -0.0).has_value());
}

TEST(MixingAirFlows, FreshAirFromTheRatio) {
    EXPECT_EQ(DblStr(FreshAirFromRatio(6000, "20")), "1200");
    EXPECT_EQ(DblStr(FreshAirFromRatio(6000, "")), "900");
    EXPECT_EQ(DblStr(FreshAirFromRatio(6000, "15")), "900");
    EXPECT_EQ(DblStr(ReturnAirFlow(6000, FreshAirFromRatio(6000, "20"))), "4800");
}
