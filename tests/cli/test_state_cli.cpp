/*
 * Runs the command-line state subcommand through RunCli and checks its exit code, standard output
 * and standard error. The tests pin the JSON of a solved moist-air state, each way of giving the
 * second property (--rh, --i, --d, --ts) and a lower --patm, then problem cases, bad usage and the
 * plain-text listing. Problem cases exit with 3 and still print JSON; bad usage exits with 2 and
 * prints nothing. Figures are compared with EXPECT_EQ on doubles, so any change in the printed
 * digits fails a test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

TEST(StateCli, JsonOfTheDesignInletState) {
    CliOutput r = RunCli("state --t 34 --rh 65 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["ts"].get<double>(), 28.2798691);
    EXPECT_EQ(j["d"].get<double>(), 21.9935684);
    EXPECT_EQ(j["i"].get<double>(), 90.7218323);
    EXPECT_EQ(j["rou"].get<double>(), 1.13423145);
    EXPECT_EQ(j["tl"].get<double>(), 26.5352974);
    EXPECT_EQ(j["pq"].get<double>(), 3460.54321);
    EXPECT_EQ(j["fi"].get<double>(), 65.0);
    EXPECT_EQ(j["t"].get<double>(), 34.0);
    // converged true with a null message marks a clean solve; the problem test below checks the
    // opposite pair.
    EXPECT_EQ(j["converged"], true);
    EXPECT_TRUE(j["message"].is_null());
    // Nine significant digits read back to the same single.
    EXPECT_EQ(static_cast<float>(j["ts"].get<double>()), 28.2798691f);
}

TEST(StateCli, EachSecondPropertyAndThePressure) {
    struct Case {
        const char* args;
        const char* key;
        double expected;
    } cases[] = {
        {"state --t 34 --i 90.7 --json", "ts", 28.2500877},
        {"state --t 34 --d 21.994 --json", "fi", 65.0},
        {"state --t 34 --ts 28.3 --json", "d", 22.0989723},
        {"state --t 13 --rh 95 --json", "ts", 12.5999908},
        {"state --patm 90000 --t 34 --rh 65 --json", "d", 24.8717613},
    };
    // Each case gives t plus one other property, and key names the field pinned; for example, --d
    // 21.994 gives fi 65.0.
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j[c.key].get<double>(), c.expected) << c.args;
    }
    // Compares the moisture content at 90000 Pa against the 21.9935684 printed without --patm in
    // the first test.
    auto low = nlohmann::json::parse(RunCli("state --patm 90000 --t 34 --rh 65 --json").out);
    EXPECT_GT(low["d"].get<double>(), 21.9935684); // less air, more moisture per kg
}

TEST(StateCli, ProblemsExitWithThreeAndStillPrint) {
    // This duty makes the wet-bulb search fail: exit 3, converged false, and the reason goes to
    // stderr while the JSON still goes to stdout.
    CliOutput hot = RunCli("state --t 45 --d 57.9356 --json");
    EXPECT_EQ(hot.exitCode, 3);
    auto j = nlohmann::json::parse(hot.out);
    EXPECT_EQ(j["converged"], false);
    EXPECT_NE(hot.err.find("wet bulb not found"), std::string::npos);

    // A wet bulb this far below the dry bulb gives negative moisture. The JSON carries the
    // out-of-range message, and ts holds the recomputed -17.877 rather than the given 10.
    CliOutput neg = RunCli("state --t 34 --ts 10 --json");
    EXPECT_EQ(neg.exitCode, 3);
    auto k = nlohmann::json::parse(neg.out);
    EXPECT_EQ(k["message"], "超出范围，重新调整参数。");
    EXPECT_EQ(k["ts"].get<double>(), -17.8771572);
}

TEST(StateCli, BadUsageExitsWithTwoAndNamesTheOption) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"state --t abc --rh 65", "--t"},
        {"state --t 34 --rh 6x5", "--rh"},
        {"state --t 34", "exactly one"},
        {"state --t 34 --rh 65 --d 20", "exactly one"},
        {"state --rh 65", "--t"},
        {"state --patm 1e39 --t 34 --rh 65", "--patm"},
    };
    // Every case must exit with 2, leave stdout empty and mention in stderr the option or phrase
    // in named. The cases cover non-numbers, trailing junk, zero or two second properties, a
    // missing --t, and a pressure too large for a float.
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(StateCli, PlainOutputNamesEveryProperty) {
    CliOutput r = RunCli("state --t 34 --rh 65");
    ASSERT_EQ(r.exitCode, 0);
    // Plain mode must show each label and unit, and ts to seven significant digits.
    for (const char* word : {"dry bulb", "wet bulb", "enthalpy", "relative humidity", "moisture content",
                             "vapour", "density", "dew point", "28.27987", "kg/m3"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}
