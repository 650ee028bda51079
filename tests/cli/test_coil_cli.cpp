#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

// A JSON single read back as the single it was written from.
float Sng(const nlohmann::json& j, const char* key) {
    return static_cast<float>(j.at(key).get<double>());
}

// The single with 7 significant digits, as the windows show it.
std::string Text7(float x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(x));
    return buf;
}

} // namespace

TEST(CoilCli, DefaultCoilAsJson) {
    CliOutput r = RunCli("coil --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    auto j = nlohmann::json::parse(r.out);
    const struct {
        const char* key;
        const char* text;
    } singles[] = {
        {"TubeInArea", "176.1543"},
        {"TubeOutArea", "0.0001979569"},
        {"TubeSurfPerM", "0.04699108"},
        {"FinSurfPerM", "0.4052599"},
        {"SurfPerM", "0.452251"},
        {"Fy", "0.76"},
        {"Vy", "2.19"},
        {"Fw", "3523.1"},
        {"Fs", "72.4"},
        {"FinFactor", "2567.357"},
        {"FinPassCoef", "11.9079"},
        {"NetFaceRatio", "0.5484887"},
        {"Xi", "2.602546"},
        {"K", "112.1833"},
        {"DHg", "93.10001"},
        {"DHs", "182.178"},
        {"DHw", "44.15628"},
        {"W", "5.28465"},
        {"Beta", "1.612132"},
        {"Gamma", "0.227746"},
        {"Eg", "0.7620248"},
        {"EgNeed", "0.7777778"},
        {"Q", "105.8"},
        {"Tw2", "11.78267"},
        {"PipeDia", "58"},
        {"TAch", "13.42533"},
        {"DHa", "182.178"},
    };
    for (const auto& s : singles)
        EXPECT_EQ(Text7(Sng(j, s.key)), s.text) << s.key;
    EXPECT_EQ(j["TubesPerRow"], 20);
    EXPECT_EQ(j["PipeClass"], "DN50");
    EXPECT_EQ(j["SafetyFactor"].get<double>(), 1 - (13.4 - 13.0) / 21.0);
    EXPECT_EQ(j["outcome"], "completed");
    EXPECT_TRUE(j["error"].is_null());
    // Singles carry nine significant digits.
    EXPECT_EQ(j["Xi"].get<double>(), 2.60254574);
    EXPECT_EQ(j.size(), 35u);
    EXPECT_EQ(j["fluid"], (nlohmann::json{{"fluid", "water"}, {"glycol_pct", 0.0}}));
    // The design duty lies beyond the reach of 7 °C water, the default coil misses 13 °C by 0.4 K,
    // and its 16.18 mm collars and 8 rows lie outside the data range of the physical rating's
    // air-side correlation.
    ASSERT_EQ(j["findings"].size(), 3u);
    EXPECT_EQ(j["findings"][0]["code"], "leaving-unreachable");
    EXPECT_EQ(j["findings"][1]["code"], "safety-below-1");
    EXPECT_EQ(j["findings"][2]["code"], "physical-range");
    EXPECT_TRUE(j["physical"]["q_total_kw"].is_number());
}

TEST(CoilCli, OptionsReachTheCalculation) {
    struct Case {
        const char* args;
        const char* key;
        double expected;
    } cases[] = {
        {"coil --rows 4 --json", "K", 118.623466},
        {"coil --rows 4 --json", "Fs", 36.2000008},
        {"coil --qty 2 --json", "Fy", 1.51999998},
        {"coil --airflow 3000 --json", "Vy", 1.10000002},
        {"coil --rows 2.5 --json", "Fs", 18.1000004}, // 2.5 rows round to 2
        {"coil --fin-pitch 1.6 --json", "TubeSurfPerM", 0.0451885238},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        ASSERT_EQ(r.exitCode, 0) << c.args << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j[c.key].get<double>(), c.expected) << c.args;
    }
}

TEST(CoilCli, StopsAndFailuresExitWithThree) {
    struct Case {
        const char* args;
        const char* outcome;
        const char* stderrPart;
    } cases[] = {
        {"coil --rows 5 --json", "failed", "serve 1, 2, 3, 4, 6 and 8 rows"},
        {"coil --tw1 34 --json", "failed", "the required efficiency has no value"},
        {"coil --vw 0 --json", "failed", "water velocity is zero"},
        {"coil --t2 34 --json", "stopped", "dry bulbs are equal"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 3) << c.args;
        EXPECT_NE(r.err.find(c.stderrPart), std::string::npos) << c.args << ": " << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["outcome"], c.outcome) << c.args;
        EXPECT_TRUE(j["PipeClass"].is_null()) << c.args;
        EXPECT_TRUE(j["SafetyFactor"].is_null()) << c.args;
        if (std::string(c.outcome) == "failed")
            EXPECT_NE(j["error"].get<std::string>().find(c.stderrPart), std::string::npos) << c.args;
        else
            EXPECT_TRUE(j["error"].is_null()) << c.args;
        EXPECT_EQ(Text7(Sng(j, "Fy")), "0.76") << c.args; // the geometry is still reported
    }
    // The row count never borrows a coefficient: nothing past step 2 has a value.
    auto j = nlohmann::json::parse(RunCli("coil --rows 5 --json").out);
    EXPECT_EQ(j["K"].get<double>(), 0.0);
    EXPECT_EQ(j["Eg"].get<double>(), 0.0);
}

TEST(CoilCli, PlainSheetGroupsTheResults) {
    CliOutput r = RunCli("coil");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* part : {"Geometry\n", "Coil performance\n", "Water side\n", "Resistances\n", "112.1833",
                             "W/(m2 K)", "13.42533", "DN50", "44.15628 kPa", "0.5484887"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;

    CliOutput failed = RunCli("coil --rows 7");
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_NE(failed.out.find("Check failed at step 3"), std::string::npos) << failed.out;
    EXPECT_EQ(failed.out.find("Coil performance"), std::string::npos);
}

TEST(CoilCli, BadOptionValuesExitWithTwoNamingTheOption) {
    struct Case {
        const char* args;
        const char* option;
    } cases[] = {
        {"coil --rows x --json", "--rows"},       {"coil --qty 40000 --json", "--qty"},
        {"coil --width 12abc --json", "--width"}, {"coil --airflow '' --json", "--airflow"},
        {"coil --d2 1e39 --json", "--d2"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args << ": " << r.err;
    }
    EXPECT_EQ(RunCli("coil --no-such-option 1").exitCode, 2);
}

TEST(CoilCli, NegativeMoistureIsRefused) {
    for (const char* args : {"coil --d1 -1", "coil --d2 -0.5 --json"}) {
        CliOutput r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
        EXPECT_NE(r.err.find("is negative: the moisture content cannot be negative"), std::string::npos)
            << r.err;
    }
}
