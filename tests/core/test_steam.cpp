/*
 * Checks the steam functions over the pressure list and the range from 0 to 1.4, and checks that
 * text with no number gives the zero-pressure results. Saturation temperature and latent heat are
 * compared exactly with stored doubles. Their displayed texts are compared as strings.
 */
#include <gtest/gtest.h>

#include "numbers/NumText.h"
#include "air/Steam.h"

using namespace quelvane;

// The pressure list: "0.00" to "1.40" in steps of 0.1, each read back as the window reads it.
// The unrounded values are compared bit for bit: a different order of the terms (constant first,
// or Horner's scheme) changes the last digits of most of them.
TEST(Steam, TheFifteenListEntries) {
    // One list entry: the unrounded saturation temperature and latent heat, each with the text
    // shown for it.
    struct Row {
        double t;
        const char* tShown;
        double r;
        const char* rShown;
    } rows[15] = {
        {99.634, "100", 539.18, "539"},
        {119.72298938, "120", 526.2063509919999, "526"},
        {133.23239552, "133", 517.101138688, "517"},
        {143.04713062, "143", 510.05702976799995, "510"},
        {150.90162368, "151", 504.0755384319999, "504"},
        {157.7193125, "158", 498.6954999999999, "499"},
        {163.89776127999997, "164", 493.77057075199997, "494"},
        {169.53940382000002, "170", 489.29575400799996, "489"},
        {174.62791232000012, "175", 485.2829524479999, "485"},
        {179.15019178000017, "179", 481.6855466719999, "482"},
        {183.1640000000001, "183", 478.37199999999984, "478"},
        {186.8111931800001, "187", 475.14848951199974, "475"},
        {190.27659711999974, "190", 471.83056332800004, "472"},
        {193.69250401999994, "194", 468.3638241279997, "468"},
        {196.98879487999977, "197", 464.9936389119998, "465"},
    };
    for (int i = 0; i < 15; ++i) {
        // For example, i = 3 gives "0.30". The functions are fed the value read back from this
        // text, not i / 10.0 itself.
        std::string entry = PatternStr(i / 10.0, 2);
        double p = NumVal(entry);
        EXPECT_TRUE(SteamPressureInRange(p)) << entry;
        // EXPECT_EQ on doubles demands identical bits, so any reordering of the terms fails here.
        EXPECT_EQ(SteamSatTemperature(p), rows[i].t) << entry;
        EXPECT_EQ(SteamLatentHeat(p), rows[i].r) << entry;
        SteamTexts s = SteamPropertyTexts(p);
        EXPECT_EQ(s.temperature, rows[i].tShown) << entry;
        EXPECT_EQ(s.latentHeat, rows[i].rShown) << entry;
    }
}

TEST(Steam, RangeIsZeroToOnePointFour) {
    struct Case {
        double p;
        bool inRange;
    } cases[] = {
        {0.0, true},   {1.4, true},  {NumVal("1.4"), true}, {1.41, false},
        {-0.1, false}, {2.5, false}, {NumVal("-0"), true},  {NumVal("1e999"), false},
    };
    // Streaming c.p names the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(SteamPressureInRange(c.p), c.inRange) << c.p;
}

TEST(Steam, TextWithoutANumberGivesTheZeroPressureResults) {
    // "-" gives the results of entry 0 and "0.2abc" those of entry 2, so only the leading number
    // counts.
    SteamTexts s = SteamPropertyTexts(NumVal("-"));
    EXPECT_EQ(s.temperature, "100");
    EXPECT_EQ(s.latentHeat, "539");
    SteamTexts t = SteamPropertyTexts(NumVal("0.2abc"));
    EXPECT_EQ(t.temperature, "133");
    EXPECT_EQ(t.latentHeat, "517");
}
