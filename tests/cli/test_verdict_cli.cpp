// check's verdict: the requirements with the basis' figures, the options that set them, and the
// water side solved for the tube velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

nlohmann::json Check(const std::string& args) {
    CliOutput r = RunCli("check --json " + args);
    EXPECT_EQ(r.exitCode, 0) << args << ": " << r.err;
    return nlohmann::json::parse(r.out);
}

// The design duty (34 °C / 65 % to 13 °C / 95 %, 8 rows): the physical rating leaves the air at
// about 13.03 °C, above the asked 13 °C, so the coil fails on its leaving dry bulb first; the
// method's 13.3 °C fails it on the method's basis as well.
TEST(VerdictCli, DesignDutyFailsOnEachBasisWithTheOtherAsCrossCheck) {
    for (const char* basis : {"physical", "method"}) {
        const auto j = Check(std::string("--basis ") + basis);
        const auto& v = j["verdict"];
        ASSERT_TRUE(v.is_object()) << basis;
        EXPECT_EQ(v["basis"], basis);
        EXPECT_EQ(v["pass"], false) << basis;
        ASSERT_EQ(v["requirements"].size(), 3u) << basis;
        EXPECT_EQ(v["requirements"][0]["name"], "leaving-dry-bulb");
        EXPECT_EQ(v["requirements"][0]["required"], 13.0);
        EXPECT_EQ(v["requirements"][0]["pass"], false) << basis;
        EXPECT_EQ(v["requirements"][1]["required"], 8.859);
        EXPECT_EQ(v["requirements"][2]["name"], "capacity");
        EXPECT_EQ(v["requirements"][2]["at_least"], true);
        const std::string cross = v["cross_check"];
        EXPECT_EQ(cross.rfind(
                      std::string(basis) == "physical" ? "经验公式校核：安全系数 0.99" : "物理模型校核：", 0),
                  0u)
            << cross;
    }
    // The method's leaving dry bulb is the achievable temperature the window shows (13.3 °C).
    const auto m = Check("--basis method")["verdict"]["requirements"][0]["value"].get<double>();
    EXPECT_NEAR(m, 13.3, 0.05);
}

// A duty the coil meets with room (warmer leaving air, 6,000 m³/h, 8 rows) passes; each limit set
// just below the coil's own figure fails it with that requirement alone.
TEST(VerdictCli, EachLimitJudged) {
    const std::string duty = "--t2 16 --rh2 90";
    const auto j = Check(duty);
    ASSERT_EQ(j["verdict"]["pass"], true) << j["verdict"]["line"];
    const double airDrop = j["physical"]["dp_air_pa"].get<double>();
    const double waterDrop = j["physical"]["dp_water_kpa"].get<double>();
    const double vy = std::stod(j["coil"]["face_velocity"].get<std::string>());
    struct Case {
        std::string option;
        const char* missed;
    } cases[] = {
        {"--air-drop-max " + std::to_string(std::floor(airDrop) - 1), "air-drop"},
        {"--water-drop-max " + std::to_string(std::floor(waterDrop) - 0.5), "water-drop"},
        {"--vy-max " + std::to_string(vy - 0.01), "face-velocity"},
        {"--casing-width 999", "casing-width"},
        {"--casing-height 759", "casing-height"},
        {"--capacity-margin 100", "capacity"},
    };
    for (const auto& c : cases) {
        const auto v = Check(duty + " " + c.option)["verdict"];
        EXPECT_EQ(v["pass"], false) << c.option;
        int missed = 0;
        for (const auto& r : v["requirements"])
            if (r["pass"] == false) {
                ++missed;
                EXPECT_EQ(r["name"], c.missed) << c.option;
            }
        EXPECT_EQ(missed, 1) << c.option;
    }
    // The casing's ends belong to it: 1000 × 760 fits 1000 × 760.
    EXPECT_EQ(Check(duty + " --casing-width 1000 --casing-height 760")["verdict"]["pass"], true);
}

// Bad requirement options are refused by name with exit 2.
TEST(VerdictCli, BadOptionsRefusedByName) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--air-drop-max -5", "--air-drop-max"},
        {"--air-drop-max 2,5", "--air-drop-max"},
        {"--capacity-margin abc", "--capacity-margin"},
        {"--vy-max 1e30", "--vy-max"},
        {"--casing-width nan", "--casing-width"},
        {"--basis best", "--basis"},
        {"--tw2 5", "--tw2"},
        {"--tw2 12 --vw 1.5", "only one of"},
        {"--tw2 12 --water-rise 5", "only one of"},
        {"--water-flow 0", "--water-flow"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(std::string("check ") + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// The water side is solved for the tube velocity as the selection solves it: on the method's basis
// the check's own leaving water lies within 0.1 K of the asked (a 0.01 m/s step moves it less).
TEST(VerdictCli, WaterSideSolvedForTheVelocity) {
    const auto j = Check("--basis method --tw2 12");
    EXPECT_NEAR(j["values"]["water_leaving_temperature_c"].get<double>(), 12, 0.1);
    const auto f = Check("--basis method --water-flow 12");
    EXPECT_NEAR(f["values"]["water_flow_t_h"].get<double>(), 12, 0.5);
}

} // namespace
