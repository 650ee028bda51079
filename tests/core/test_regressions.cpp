// Inputs that once made a fuzz target or a sanitizer build fail, kept so that the fault stays
// mended. Each case names what went wrong.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "air/AirState.h"
#include "AirStateReference.h"
#include "documents/CaseFile.h"
#include "numbers/NumText.h"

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

// A number beyond the double range in a case file ("1e400", found by fuzz_case_file) made the JSON
// parser throw its out-of-range exception, which escaped ReadCase; it is a file that is not JSON.
TEST(Regressions, CaseFileWithANumberBeyondRange) {
    for (const char* text : {"0111111e11111100001194188565", "1e400",
                             "{\"format\": \"quelvane-case\", \"version\": 1e400}", "[-1e99999]"}) {
        DesignCase c;
        c.panels.patm = "kept";
        CaseProblem problem;
        EXPECT_FALSE(ReadCase(text, &c, &problem)) << text;
        EXPECT_EQ(problem.error, CaseError::NotJson) << text;
        EXPECT_FALSE(problem.zh.empty());
        EXPECT_EQ(c.panels.patm, "kept");
    }
}

// At 200 °C and 20.5 kPa (far outside ordinary air, φ 449 %) the difference between a candidate
// and its implied wet bulb jumps across the tolerance band between neighbouring singles: the
// refinement between the last two candidates returned the upper candidate itself, 0.2 K from its
// implied wet bulb, as converged. Where no single meets the tolerance the descent's end stands.
TEST(Regressions, SteppedAcrossOnlyWithinTheTolerance) {
    DesignVars dv, rdv;
    dv.Patm = rdv.Patm = 20538.652344f;
    const float t = 199.997559f;
    float ts = 0, i = 0, fi = 449.420105f, d = 0, pq = 0, rou = 0, tl = 0;
    float rts = 0, ri = 0, rfi = fi, rd = 0, rpq = 0, rrou = 0, rtl = 0;
    const AirStateReport rep = AirState(dv, 9, t, ts, i, fi, d, pq, rou, tl);
    const reference::Report want = reference::AirState(rdv, 9, t, rts, ri, rfi, rd, rpq, rrou, rtl);
    if (rep.steppedAcross) {
        // A wet bulb found between the candidates meets the search's tolerance.
        const double implied =
            (1000 * double(i) - 2500 * double(dv.dbw)) / (1010 + 4.186 * double(d) - 2.346 * double(dv.dbw));
        EXPECT_LE(std::fabs(double(ts) - implied), 0.15);
    } else {
        EXPECT_EQ(ts, rts);
        EXPECT_EQ(rep.converged, want.converged);
        EXPECT_EQ(dv.dbw, rdv.dbw);
    }
}
