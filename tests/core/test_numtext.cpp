/*
 * Tests for the text-number layer: reading leading numbers loosely, converting whole texts
 * strictly with range checks, formatting singles and doubles to fixed significant digits, rounding
 * ties to even, storing into narrow fields, and the zeroed design record. Each test feeds case
 * tables through one function and checks the exact text or value, so a change in rounding or
 * format shows as a string mismatch.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "DesignVars.h"
#include "numbers/NumText.h"

using namespace quelvane;

// One loose-read case: the text and the double NumVal must give for it.
struct NumValCase {
    const char* text;
    double expected;
};

TEST(NumVal, ReadsTheLongestLeadingNumber) {
    // Only the leading number counts: "1e" and "1e+" read 1 because a dangling exponent is
    // dropped, "0x10" reads 0 because hex is not read, and "1e-400" underflows to 0.
    const NumValCase cases[] = {
        {"6000", 6000}, {"  12.5abc", 12.5},
        {"-3", -3},     {"+4.5", 4.5},
        {"1e3", 1000},  {"1e", 1},
        {"1e+", 1},     {"2E-2x", 0.02},
        {".5", 0.5},    {"5.", 5},
        {"abc", 0},     {"", 0},
        {"-", 0},       {".", 0},
        {"--1", 0},     {"1,5", 1},
        {"\t7", 7},     {"1.2.3", 1.2},
        {"1e-400", 0},  {"0x10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumVal(c.text), c.expected) << '"' << c.text << '"';
    // Overflow is not refused here: it gives plus or minus HUGE_VAL.
    EXPECT_EQ(NumVal("1e999"), HUGE_VAL);
    EXPECT_EQ(NumVal("-1e999"), -HUGE_VAL);
}

TEST(StrictConversions, AcceptWholeNumbersOnly) {
    EXPECT_EQ(StrictSng("101325"), 101325.0f);
    EXPECT_EQ(StrictSng(" 7 "), 7.0f);
    EXPECT_EQ(StrictSng("0.1"), 0.1f);
    EXPECT_EQ(StrictSng("3.4e38"), 3.4e38f);
    // Surrounding spaces pass, but any trailing text, a comma, or a value beyond the single range
    // (1e39 exceeds about 3.4e38) yields no value.
    for (const char* bad : {"", " ", "abc", "1a", "1,5", "--1", "1e39", "-1e39", "1e999", "1.2.3", "."})
        EXPECT_FALSE(StrictSng(bad).has_value()) << '"' << bad << '"';
    // The same 1e39 fits a double, so StrictDbl accepts it.
    EXPECT_EQ(StrictDbl("1e39"), 1e39);
    EXPECT_FALSE(StrictDbl("1e400").has_value());
    EXPECT_FALSE(StrictDbl("x").has_value());
}

// The input boxes' rule: the whole text is one number, whatever its magnitude (the range checks
// then speak of its size), so that NumVal reads all of it.
TEST(StrictConversions, NumberTextIsTheWholeText) {
    // "1e999" counts as number text although it overflows, since magnitude is checked separately;
    // "1e" does not, although NumVal reads 1 from it.
    const struct {
        const char* text;
        bool number;
    } cases[] = {
        {"2.6", true}, {" -1e30 ", true}, {"1e999", true},  {".5", true},     {"2,6", false},
        {"2,", false}, {"34abc", false},  {"abc", false},   {"", false},      {"  ", false},
        {"1e", false}, {"-", false},      {"2.6 x", false}, {"1 000", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNumberText(c.text), c.number) << "'" << c.text << "'";
}

// Rounding to even decides the range: -32768.5 rounds to -32768 and fits, while 32767.5 rounds to
// 32768 and is refused.
TEST(StrictConversions, IntegerRoundsHalfToEvenWithin16Bits) {
    const std::pair<const char*, int> cases[] = {
        {"2.5", 2},       {"3.5", 4},         {"-2.5", -2},       {"8.5", 8},          {"9.5", 10},
        {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767}, {"-32768.5", -32768}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(StrictInt(text), expected) << text;
    for (const char* bad : {"32767.5", "-32768.6", "40000", "x", ""})
        EXPECT_FALSE(StrictInt(bad).has_value()) << bad;
}

// Exponent form starts at 1e7 and below 1e-5, so 1e-5 prints "0.00001" but 1e-6 prints "1E-06";
// negative zero prints "0".
TEST(Formatting, SingleWithSevenSignificantDigits) {
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {2.602546f, "2.602546"},
        {65.0f, "65"},
        {-3.25f, "-3.25"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {1.5e7f, "1.5E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "0.00001"},
        {1e-6f, "1E-06"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {28.250088f, "28.25009"},
        {9.9999999f, "10"},
        {3.4028235e38f, "3.402823E+38"},
        {1.979569e-4f, "0.0001979569"},
    };
    for (auto [x, text] : cases)
        EXPECT_EQ(SngStr(x), text) << x;
}

// 0.1 + 0.2 is held as 0.30000000000000004, which prints "0.3" at fifteen digits.
TEST(Formatting, DoubleWithFifteenSignificantDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {0.98095238095238, "0.98095238095238"},
        {1.5, "1.5"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {-2.0, "-2"},
        {0.1 + 0.2, "0.3"},
    };
    for (auto [x, text] : cases)
        EXPECT_EQ(DblStr(x), text) << x;
}

TEST(Formatting, RoundStrTiesToEvenOnTheValueAsHeld) {
    EXPECT_EQ(RoundStr(0.125, 2), "0.12"); // exact tie: even digit
    EXPECT_EQ(RoundStr(0.375, 2), "0.38");
    // Ties are judged on the binary value: 2.675 is held just below the tie, so it rounds down.
    EXPECT_EQ(RoundStr(2.675, 2), "2.67"); // held as 2.67499999...
    EXPECT_EQ(RoundStr(2.5, 0), "2");
    EXPECT_EQ(RoundStr(3.5, 0), "4");
    EXPECT_EQ(RoundStr(26.5353f, 1), "26.5");
    EXPECT_EQ(RoundStr(3460.543f, 0), "3461");
    EXPECT_EQ(RoundStr(21.99357f, 3), "21.994");
    EXPECT_EQ(RoundStr(65.0f, 1), "65");
    // A result that rounds to zero prints "0", not "-0".
    EXPECT_EQ(RoundStr(-0.04f, 1), "0");
    EXPECT_EQ(RoundStr(0.9809523809523811, 2), "0.98");
    EXPECT_EQ(RoundSng(3523.1f * 1.0f, 1), 3523.1f);
}

TEST(Formatting, PatternTextAndFloor) {
    // PatternStr keeps trailing zeros up to the given decimals, unlike RoundStr.
    EXPECT_EQ(PatternStr(0.1, 1), "0.1");
    EXPECT_EQ(PatternStr(0.1, 2), "0.10");
    EXPECT_EQ(PatternStr(3.0, 1), "3.0");
    EXPECT_EQ(FloorInt(384.6), 384);
    // FloorInt rounds toward negative infinity, so -0.5 gives -1.
    EXPECT_EQ(FloorInt(-0.5), -1);
}

TEST(Stores, SingleStoreRefusesNonFiniteAndOutOfRange) {
    float f = 5;
    EXPECT_TRUE(StoreSng(f, 0.1));
    EXPECT_EQ(f, 0.1f);
    // A refused store returns false and leaves the target unchanged, as the check at 242 shows.
    EXPECT_FALSE(StoreSng(f, 1e39));
    EXPECT_FALSE(StoreSng(f, -1e39));
    EXPECT_FALSE(StoreSng(f, HUGE_VAL));
    EXPECT_FALSE(StoreSng(f, std::nan("")));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(StoreSng(f, 3.4028235e38)); // rounds to the largest single
    EXPECT_EQ(f, FLT_MAX);
    int16_t n = 1;
    // StoreInt16 rounds half to even: 20.5 stores 20, 21.5 stores 22.
    EXPECT_TRUE(StoreInt16(n, 20.5));
    EXPECT_EQ(n, 20);
    EXPECT_TRUE(StoreInt16(n, 21.5));
    EXPECT_EQ(n, 22);
    EXPECT_FALSE(StoreInt16(n, 32767.5));
    EXPECT_EQ(n, 22);
}

TEST(DesignRecord, StartsAtZeroAndGeneralFieldsKeepTheirPrecision) {
    DesignVars dv;
    EXPECT_EQ(dv.Patm, 0.0f);
    EXPECT_EQ(dv.t1, 0.0f);
    EXPECT_EQ(dv.Row, 0);
    EXPECT_TRUE(dv.Fs.IsEmpty());
    EXPECT_EQ(dv.Fs.Value(), 0.0);
    EXPECT_EQ(dv.Fs.Text(), "");
    // Fs keeps whichever precision it is given: the single 72.4 prints "72.4", and the double sum
    // prints as a double.
    dv.Fs = 72.4f;
    EXPECT_EQ(dv.Fs.Text(), "72.4");
    dv.Fs = 0.1 + 0.2;
    EXPECT_EQ(dv.Fs.Text(), "0.3");
    EXPECT_TRUE(dv.Fs.IsDouble());
    dv.t1 = 0.1f;
    EXPECT_EQ(SngStr(dv.t1), "0.1");
}
