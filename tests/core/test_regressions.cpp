// Inputs that once made a fuzz target or a sanitizer build fail, kept so that the fault stays
// mended. Each case names what went wrong.
#include <gtest/gtest.h>

#include <cfloat>

#include "NumText.h"

using namespace quelvane;

// The largest doubles rounded to 15 digits gave 1.79769313486232E+308, a text beyond the double
// range that StrictDbl refused and NumVal read as infinity.
TEST(Regressions, LargestDoublesAreWrittenAsATextThatReadsBack) {
    const std::pair<double, const char*> cases[] = {
        {DBL_MAX, "1.79769313486231E+308"},
        {-DBL_MAX, "-1.79769313486231E+308"},
        {0x1.ffffffffffffcp+1023, "1.79769313486231E+308"}, // smallest double that rounds up out of range
        {0x1.ffffffffffffbp+1023, "1.79769313486231E+308"}, // the double below rounds down by itself
        {1.5e308, "1.5E+308"},
    };
    for (auto [x, text] : cases) {
        EXPECT_EQ(DblStr(x), text) << x;
        auto back = StrictDbl(DblStr(x));
        ASSERT_TRUE(back.has_value()) << x;
        EXPECT_EQ(DblStr(*back), text) << x;
        EXPECT_EQ(NumVal(DblStr(x)), *back) << x;
    }
    EXPECT_EQ(RoundStr(DBL_MAX, 2), "1.79769313486231E+308");
}
