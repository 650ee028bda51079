#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

TEST(CheckCli, DefaultsGiveTheWindowTexts) {
    CliOutput r = RunCli("check --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], "completed");
    EXPECT_TRUE(j["error"].is_null());
    EXPECT_TRUE(j["messages"].empty());
    EXPECT_EQ(j["state1"]["ts"], "28.3");
    EXPECT_EQ(j["state1"]["rou"], "1.13");
    EXPECT_EQ(j["state2"]["ts"], "12.6");
    EXPECT_EQ(j["coil"]["face_velocity"], "2.19");
    EXPECT_EQ(j["coil"]["exchange_area"], "72.4");
    EXPECT_EQ(j["working"]["wet_coefficient"], "2.602546");
    EXPECT_EQ(j["working"]["achievable_efficiency"], "0.7682652");
    EXPECT_EQ(j["working"]["achievable_temperature"], "13.3");
    EXPECT_EQ(j["working"]["capacity"], "104");
    EXPECT_EQ(j["working"]["safety_factor"], "0.99");
    EXPECT_EQ(j["water"]["leaving_temperature"], "11.7");
    EXPECT_EQ(j["water"]["flow"], "19");
    EXPECT_EQ(j["water"]["pipe"], "DN50");
    ASSERT_EQ(j["list"].size(), 10u);
    EXPECT_EQ(j["list"][3], "空气阻力: 182Pa");
    EXPECT_EQ(j["list"][4], "水 阻 力: 44.2KPa");
    EXPECT_EQ(j["list"][8], "          Harvenmoor");
}

TEST(CheckCli, OptionsChooseTheKnownProperty) {
    CliOutput r = RunCli("check --t1 34 --d1 21.994 --ts2 12.6 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["state1"]["rh"], "65");
    EXPECT_EQ(j["state2"]["d"], "8.921"); // 13 °C with a 12.6 °C wet bulb
}

TEST(CheckCli, ProblemsAndBadUsage) {
    CliOutput stop = RunCli("check --t2 34 --json");
    EXPECT_EQ(stop.exitCode, 3);
    EXPECT_EQ(nlohmann::json::parse(stop.out)["outcome"], "stopped");
    CliOutput rows = RunCli("check --rows 5 --json");
    EXPECT_EQ(rows.exitCode, 3);
    auto j = nlohmann::json::parse(rows.out);
    EXPECT_EQ(j["outcome"], "failed");
    EXPECT_EQ(j["messages"].size(), 1u);
    struct Case {
        const char* args;
        const char* named;
    } bad[] = {{"check --tw1 seven", "--tw1"},
               {"check --rh1 65 --d1 20", "rh1"},
               {"check --nonsense 1", "nonsense"}};
    for (const auto& c : bad) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}
