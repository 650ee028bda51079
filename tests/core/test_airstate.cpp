#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "air/AirState.h"
#include "numbers/NumText.h"

using namespace quelvane;

namespace {

struct State {
    float t = 0, ts = 0, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
};

struct Solve {
    DesignVars dv;
    State s;
    AirStateReport rep;
    std::vector<std::string> messages;
};

Solve Solved(int16_t flag, State in, float patm = 101325) {
    Solve r;
    r.dv.Patm = patm;
    r.s = in;
    r.rep = AirState(r.dv, flag, r.s.t, r.s.ts, r.s.i, r.s.fi, r.s.d, r.s.pq, r.s.rou, r.s.tl,
                     [&](const std::string& p, const std::string& title) {
                         EXPECT_EQ(title, "提示");
                         r.messages.push_back(p);
                     });
    return r;
}

struct SolvedCase {
    const char* name;
    int16_t flag;
    State in;
    // Expected texts (7 significant digits) of ts, i, fi, d, pq, rou, tl.
    const char *ts, *i, *fi, *d, *pq, *rou, *tl;
    int rounds;
};

} // namespace

TEST(AirState, SolvesTheFourCasesToThePrintedDigit) {
    // clang-format off
    const SolvedCase cases[] = {
        {"t34 fi65", 9, {34, 0, 0, 65, 0}, "28.27987", "90.72183", "65", "21.99357", "3460.543", "1.134231",
         "26.5353", 287},
        {"t13 fi95", 9, {13, 0, 0, 95, 0}, "12.59999", "35.49814", "95", "8.858952", "1422.92", "1.227012",
         "12.24921", 21},
        {"t34 i90.7", 5, {34, 0, 90.7f, 0, 0}, "28.25009", "90.7", "64.97569", "21.98505", "3459.249",
         "1.134237", "26.52895", 116},
        {"t34 d21.994", 17, {34, 0, 0, 0, 21.994f}, "28.25009", "90.72294", "65", "21.994", "3460.609",
         "1.134231", "26.53562", 116},
        {"t34 ts28.3", 3, {34, 28.3f, 0, 0, 0}, "28.3", "90.99204", "65.30083", "22.09897", "3476.559",
         "1.134161", "26.6137", 0},
        {"saturated", 9, {34, 0, 0, 100, 0}, "34", "122.7649", "100", "34.49302", "5323.913", "1.126102",
         "34.05134", 1},
        {"ice", 9, {-5, 0, 0, 80, 0}, "-5.719999", "-0.1181061", "80", "1.979249", "321.4111", "1.314882",
         "-8.554226", 37},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solve r = Solved(c.flag, c.in);
        EXPECT_TRUE(r.rep.solved);
        EXPECT_TRUE(r.rep.converged);
        EXPECT_EQ(r.rep.rounds, c.rounds);
        EXPECT_EQ(r.s.t, c.in.t);
        EXPECT_EQ(SngStr(r.s.ts), c.ts);
        EXPECT_EQ(SngStr(r.s.i), c.i);
        EXPECT_EQ(SngStr(r.s.fi), c.fi);
        EXPECT_EQ(SngStr(r.s.d), c.d);
        EXPECT_EQ(SngStr(r.s.pq), c.pq);
        EXPECT_EQ(SngStr(r.s.rou), c.rou);
        EXPECT_EQ(SngStr(r.s.tl), c.tl);
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST(AirState, SearchAccumulatesTheSingleCandidate) {
    Solve r = Solved(5, {34, 0, 90.7f, 0, 0});
    EXPECT_EQ(r.s.ts, 28.250088f); // 115 single-precision steps of 0.05 from 34, not 28.25
    EXPECT_NE(r.s.ts, 28.25f);
    // Scratch values belong to the final candidate.
    EXPECT_EQ(r.dv.TsK, 301.4001f);
}

TEST(AirState, ScratchFieldsOfCaseThree) {
    Solve r = Solved(3, {34, 28.3f, 0, 0, 0, 777, 0, 0});
    EXPECT_EQ(SngStr(r.dv.TsK), "301.45");
    EXPECT_EQ(SngStr(r.dv.Pqbw), "3848.837");
    EXPECT_EQ(SngStr(r.dv.dbw), "24.55882");
    EXPECT_EQ(SngStr(r.dv.Pqb), "5323.913");
    EXPECT_EQ(SngStr(r.s.rou), "1.134161"); // the pq held before the call does not matter
}

TEST(AirState, CaseThreeNegativeMoistureShowsTheMessageAndReturns) {
    Solve r = Solved(3, {34, 10, 11, 12, 0, 13, 14, 15});
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0], "超出范围，重新调整参数。");
    EXPECT_TRUE(r.rep.outOfRange);
    EXPECT_EQ(SngStr(r.dv.dbw), "7.63048");
    EXPECT_EQ(SngStr(r.s.d), "-2.115708");
    EXPECT_EQ(SngStr(r.s.ts), "-17.87716");
    EXPECT_EQ(r.s.i, 11);
    EXPECT_EQ(r.s.fi, 12);
    EXPECT_EQ(r.s.pq, 13);
    EXPECT_EQ(r.s.rou, 14);
    EXPECT_EQ(r.s.tl, 15);
}

TEST(AirState, ZeroVapourPressureKeepsTheDewPoint) {
    Solve r = Solved(9, {20, 0, 0, 0, 0, 5, 5, -42});
    EXPECT_EQ(r.s.pq, 0);
    EXPECT_EQ(r.s.d, 0);
    EXPECT_EQ(SngStr(r.s.i), "20.2");
    EXPECT_EQ(SngStr(r.s.rou), "1.204217");
    EXPECT_EQ(r.s.tl, -42); // ln 0 fails: the dew point keeps its value
    EXPECT_EQ(SngStr(r.s.ts), "5.939728");
    EXPECT_EQ(r.rep.rounds, 704);
}

TEST(AirState, CaseSeventeenRoundsHumidityToOneDecimal) {
    Solve r = Solved(17, {34, 0, 0, 0, 21.994f});
    EXPECT_EQ(r.s.fi, 65.0f); // 65.0012 before rounding
}

TEST(AirState, UnsolvedMasksChangeNothing) {
    for (int16_t flag : {0, 1, 2, 4, 7, 8, 13, 16, 32, -1}) {
        Solve r = Solved(flag, {34, 1, 2, 3, 4, 5, 6, 7});
        EXPECT_FALSE(r.rep.solved) << flag;
        EXPECT_EQ(r.s.ts, 1);
        EXPECT_EQ(r.s.i, 2);
        EXPECT_EQ(r.s.fi, 3);
        EXPECT_EQ(r.s.d, 4);
        EXPECT_EQ(r.s.pq, 5);
        EXPECT_EQ(r.s.rou, 6);
        EXPECT_EQ(r.s.tl, 7);
        EXPECT_EQ(r.dv.Pqb, 0);
        EXPECT_EQ(r.dv.TsK, 0);
        EXPECT_TRUE(r.messages.empty());
    }
}

TEST(AirState, FailingStepsKeepTheirTargets) {
    // Patm equal to the saturation pressure at the wet bulb: the dbw step divides by zero.
    DesignVars dv;
    dv.Patm = 0;
    dv.dbw = 99;
    float t = 34, ts = 28.3f, i = 0, fi = 0, d = 0, pq = 0, rou = 0, tl = 0;
    auto p = SatPressure(28.3f, 301.45f);
    ASSERT_TRUE(p.has_value());
    float pqbw = 0;
    ASSERT_TRUE(StoreSng(pqbw, *p));
    dv.Patm = pqbw;
    AirState(dv, 3, t, ts, i, fi, d, pq, rou, tl);
    EXPECT_EQ(dv.dbw, 99); // kept
}

TEST(AirState, SearchesThatCannotConvergeEndAtOnce) {
    struct Case {
        const char* name;
        int16_t flag;
        State in;
        bool beyondSaturation;
    } cases[] = {
        {"beyond saturation", 9, {34, 0, 0, 100.2f, 0}, true},
        {"moisture far beyond saturation", 17, {20, 0, 0, 0, 500}, true},
        {"moisture beyond saturation", 17, {30, 0, 0, 0, 40}, true},
        {"enthalpy beyond saturation", 5, {20, 0, 500, 0, 0}, true},
        {"huge dry bulb", 9, {3e38f, 0, 0, 50, 0}, false},
        {"tiny negative dry bulb", 9, {-3e38f, 0, 0, 50, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solve r = Solved(c.flag, c.in);
        EXPECT_FALSE(r.rep.converged);
        EXPECT_FALSE(r.rep.steppedAcross);
        EXPECT_EQ(r.rep.beyondSaturation, c.beyondSaturation);
        EXPECT_LE(r.rep.rounds, kWetBulbMaxRounds);
        if (c.beyondSaturation) {
            // The first candidate, the dry bulb, already lies below its implied wet bulb.
            EXPECT_EQ(r.rep.rounds, 1);
            EXPECT_EQ(r.s.ts, c.in.t);
        }
    }
    Solve over = Solved(9, {34, 0, 0, 100.2f, 0});
    EXPECT_EQ(over.rep.rounds, 1);
    EXPECT_EQ(over.s.ts, 34);
    Solve just = Solved(9, {34, 0, 0, 100.1f, 0});
    EXPECT_TRUE(just.rep.converged);
    EXPECT_FALSE(just.rep.beyondSaturation);
    EXPECT_EQ(just.rep.rounds, 1);
}

// Hot humid air whose descent steps from above the band to below it in one step: the wet bulb is
// found between those two candidates, where the candidate meets its implied wet bulb.
TEST(AirState, SteppingAcrossTheBandFindsTheWetBulbBetweenTheCandidates) {
    struct Case {
        const char* name;
        float t, d, patm;
        int below; // index of the candidate below the band: the descent from t in steps of 0.05
        const char* wetBulb;
    } cases[] = {
        // Candidates 43.25003 (index 35, ts - ts* = +0.230) and 43.20003 (index 36, -0.181): the
        // difference is nearly straight over one step, 43.20003 + 0.05 · 0.181 / 0.411 = 43.2220.
        {"t45 d57.9356", 45, 57.9356f, 101325, 36, "43.222"},
        // Candidates 34.55005 (index 69, +0.164) and 34.50005 (index 70, -0.189):
        // 34.50005 + 0.05 · 0.189 / 0.353 = 34.5269.
        {"t38 d44.173462 at 80 kPa", 38, 44.173462f, 80000, 70, "34.527"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solve r = Solved(17, {c.t, 0, 0, 0, c.d}, c.patm);
        EXPECT_TRUE(r.rep.converged);
        EXPECT_TRUE(r.rep.steppedAcross);
        EXPECT_FALSE(r.rep.beyondSaturation);
        EXPECT_EQ(r.rep.rounds, c.below + 1); // the rounds of the descent up to the candidate below the band
        EXPECT_EQ(RoundStr(r.s.ts, 3), c.wetBulb);

        // The two candidates, from the descent's own steps, and the difference at each.
        float upper = c.t;
        for (int k = 0; k < c.below - 1; ++k)
            ASSERT_TRUE(StoreSng(upper, double(upper) - 0.05));
        float lower = upper;
        ASSERT_TRUE(StoreSng(lower, double(upper) - 0.05));
        auto difference = [&](float ts) {
            float TsK = 0, Pqbw = 0, dbw = 0;
            EXPECT_TRUE(StoreSng(TsK, double(ts) + 273.15));
            EXPECT_TRUE(StoreSng(Pqbw, SatPressure(ts, TsK).value()));
            EXPECT_TRUE(StoreSng(dbw, 621.98 * double(Pqbw) / (double(c.patm) - double(Pqbw))));
            const double implied = (1000 * double(r.s.i) - 2500 * double(dbw)) /
                                   (1010 + 4.186 * double(c.d) - 2.346 * double(dbw));
            return double(ts) - implied;
        };
        const double above = difference(upper), below = difference(lower);
        EXPECT_GT(above, 0.15);
        EXPECT_LT(below, -0.15);
        EXPECT_GT(r.s.ts, lower);
        EXPECT_LT(r.s.ts, upper);
        // Where the candidate meets its implied wet bulb: not below it, the single below is.
        EXPECT_GE(difference(r.s.ts), 0);
        EXPECT_LT(difference(std::nextafter(r.s.ts, -INFINITY)), 0);
        // Straight-line interpolation between the two candidates agrees within a thousandth.
        const double line = double(lower) + (double(upper) - double(lower)) * -below / (above - below);
        EXPECT_NEAR(r.s.ts, line, 1e-3);
        // The scratch values belong to the wet bulb.
        float TsK = 0;
        ASSERT_TRUE(StoreSng(TsK, double(r.s.ts) + 273.15));
        EXPECT_EQ(r.dv.TsK, TsK);
    }
}

// The search locates its candidate with a few saturation-pressure evaluations where the descent
// runs hundreds of rounds; the first round reuses the dry bulb's saturation pressure.
TEST(AirState, SearchEvaluatesFarFewerCandidatesThanTheDescentRuns) {
    struct Case {
        const char* name;
        int16_t flag;
        State in;
        int rounds;
    } cases[] = {
        {"t34 fi65", 9, {34, 0, 0, 65, 0}, 287},     {"t20 fi0", 9, {20, 0, 0, 0, 0}, 704},
        {"t34 i90.7", 5, {34, 0, 90.7f, 0, 0}, 116}, {"t34 d21.994", 17, {34, 0, 0, 0, 21.994f}, 116},
        {"ice", 9, {-5, 0, 0, 80, 0}, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solve r = Solved(c.flag, c.in);
        EXPECT_EQ(r.rep.rounds, c.rounds);
        EXPECT_GE(r.rep.evaluations, 2); // the final candidate and its upper neighbour at least
        EXPECT_LE(r.rep.evaluations, 8);
    }
    Solve saturated = Solved(9, {34, 0, 0, 100, 0});
    EXPECT_EQ(saturated.rep.rounds, 1);
    EXPECT_EQ(saturated.rep.evaluations, 0);
    Solve wet = Solved(3, {34, 28.3f, 0, 0, 0});
    EXPECT_FALSE(wet.rep.searched);
    EXPECT_EQ(wet.rep.evaluations, 0);
}

TEST(SatPressure, WaterAndIceFormulas) {
    const std::pair<float, const char*> cases[] = {
        {20, "2338.803"}, {0, "611.2126"}, {-0.01f, "610.6512"}, {-10, "259.9027"}, {-100, "0.003651099"}};
    for (auto [x, text] : cases) {
        float T = 0;
        ASSERT_TRUE(StoreSng(T, double(x) + 273.15));
        auto p = SatPressure(x, T);
        ASSERT_TRUE(p.has_value());
        float stored = 0;
        ASSERT_TRUE(StoreSng(stored, *p));
        EXPECT_EQ(SngStr(stored), text) << x;
    }
    EXPECT_FALSE(SatPressure(0, 0).has_value());
    EXPECT_FALSE(SatPressure(-5, -1).has_value()); // logarithm of a negative kelvin value
}
