/*
 * Tests the mix command by running the executable through RunCli with two entering states and
 * checking its exit code, stdout and stderr. MixJson adds the shared states and --json, flags a
 * nonzero exit and parses stdout. The cases cover a mixing ratio given directly or through fresh
 * and total air flows, the single-precision figures behind the shown texts, plain output, a state
 * out of range that exits 3, and usage errors that exit 2 with stdout empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

// The trailing space lets extra options be appended directly; with no extra the command simply
// ends in two spaces before --json.
const char* const kStates = "mix --t1 34 --rh1 65 --t2 13 --rh2 95 ";

nlohmann::json MixJson(const std::string& extra) {
    CliOutput r = RunCli(kStates + extra + " --json");
    EXPECT_EQ(r.exitCode, 0) << extra << ": " << r.err;
    // Parsing throws if stdout is not JSON, which fails the calling test instead of letting the
    // comparisons run on an empty value.
    return nlohmann::json::parse(r.out);
}

} // namespace

TEST(MixCli, RatioAndAirFlowsGiveTheMixedState) {
    // The design states solved as `state` solves them: i1 90.72183, d1 21.99357, i2 35.49814,
    // d2 8.858952.
    struct Case {
        const char* args;
        double ratio;
        const char *t3, *i3, *d3;
        // Only fresh is tested against -1; ret is read only when fresh was given.
        double fresh, ret; // -1: no air flows given
    } cases[] = {
        {"", 15, "16.15", "43.7817", "10.8", -1, -1},
        {"--ratio 30", 30, "19.3", "52.06525", "12.8", -1, -1},
        {"--ratio 15 --total 6000", 15, "16.15", "43.7817", "10.8", 900, 5100},
        {"--ratio 20 --total 6000", 20, "17.2", "46.54288", "11.5", 1200, 4800},
        // F / T is rounded to whole percent as the window writes the ratio: 1000 / 6000 mixes at 17 %.
        {"--fresh 1000 --total 6000", 17, "16.57", "44.88617", "11.1", 1000, 5000},
        {"--fresh 750 --total 6000", 12, "15.52", "42.12498", "10.4", 750, 5250},
        // More fresh air than the total extrapolates, as the window does.
        {"--fresh 7000 --total 6000", 117, "37.57", "100.1099", "24.2", 7000, -1000},
    };
    for (const auto& c : cases) {
        auto j = MixJson(c.args);
        // Exact equality works because the ratio is a whole percent, for example 1000 / 6000 gives
        // 17.
        EXPECT_EQ(j["ratio"].get<double>(), c.ratio) << c.args;
        EXPECT_EQ(j["shown"]["t3"], c.t3) << c.args;
        EXPECT_EQ(j["shown"]["i3"], c.i3) << c.args;
        EXPECT_EQ(j["shown"]["d3"], c.d3) << c.args;
        if (c.fresh < 0) {
            EXPECT_TRUE(j["fresh"].is_null()) << c.args;
        } else {
            EXPECT_EQ(j["fresh"].get<double>(), c.fresh) << c.args;
            // The return air is total minus fresh: 6000 − 900 = 5100, and 6000 − 7000 = −1000 when
            // fresh exceeds the total.
            EXPECT_EQ(j["return"].get<double>(), c.ret) << c.args;
        }
    }
}

TEST(MixCli, MixesTheSolvedStatesInSinglePrecision) {
    auto j = MixJson("--ratio 30");
    // The nearest float to 0.3 is 0.300000012 when widened to double, so the fraction itself is
    // held in single precision.
    EXPECT_EQ(j["fraction"].get<double>(), 0.300000012);
    EXPECT_EQ(j["state1"]["i"].get<double>(), 90.7218323);
    EXPECT_EQ(j["state2"]["d"].get<double>(), 8.85895157);
    EXPECT_EQ(j["t3"].get<double>(), 19.3000011); // the single just above 19.3
    EXPECT_EQ(j["i3"].get<double>(), 52.0652504);
    EXPECT_EQ(j["d3"].get<double>(), 12.7993364);
    // Every way of giving a state works, at the given pressure.
    CliOutput r = RunCli("mix --patm 90000 --t1 34 --d1 22 --t2 13 --i2 35.5 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto k = nlohmann::json::parse(r.out);
    EXPECT_EQ(k["state1"]["i"].get<double>(), 90.7383194);
    EXPECT_EQ(k["state2"]["d"].get<double>(), 8.85968685);
    EXPECT_EQ(k["shown"]["i3"], "43.78575");
}

TEST(MixCli, PlainOutputShowsTheFlowsAndTheMixedState) {
    CliOutput r = RunCli(std::string(kStates) + "--fresh 7000 --total 6000");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* word : {"117 %", "-1000 m3/h", "37.57 °C", "100.1099", "24.2 g/kg"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word << "\n" << r.out;
}

TEST(MixCli, AStateOutOfRangeStillPrintsAndExitsWithThree) {
    // A wet bulb of 10 °C at 34 °C lies below what the air can hold and gives negative moisture,
    // yet the figures are still printed.
    CliOutput r = RunCli("mix --t1 34 --ts1 10 --t2 13 --rh2 95 --json");
    EXPECT_EQ(r.exitCode, 3);
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j["problems"].size(), 1u);
    EXPECT_NE(j["problems"][0].get<std::string>().find("state 1"), std::string::npos);
    EXPECT_EQ(j["state1"]["d"].get<double>(), -2.11570811);
    EXPECT_NE(r.err.find("超出范围"), std::string::npos);
}

TEST(MixCli, BadUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--total 0", "total air flow is zero"},
        {"--fresh 900 --total 0", "total air flow is zero"},
        {"--fresh 900 --total -0", "total air flow is zero"},
        {"--fresh 900", "--fresh needs --total"},
        {"--ratio 15 --fresh 900 --total 6000", "not both"},
        {"--ratio 1e41", "--ratio"},
        {"--ratio fifteen", "--ratio"},
        {"--total 6x", "--total"},
        {"--d1 20", "exactly one of --ts1"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(kStates + std::string(c.args));
        // A usage error exits 2 and writes nothing to stdout, so a script never reads a partial
        // result.
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
    // State 2 has only a humidity, so the missing dry bulb --t2 is named.
    CliOutput noState = RunCli("mix --t1 34 --rh1 65 --rh2 95");
    EXPECT_EQ(noState.exitCode, 2);
    EXPECT_NE(noState.err.find("--t2"), std::string::npos) << noState.err;
}
