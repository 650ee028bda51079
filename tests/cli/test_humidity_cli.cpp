// Checks judged on the leaving humidity as well as the dry bulb: the duties a new user tries and
// their outcomes, through `check`, `coil` and the batch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

#include <string>
#include <vector>

namespace {

double Num(const nlohmann::json& j) {
    return j.get<double>();
}

} // namespace

// Every command with its exit code under --strict (4: an error finding), its finding codes and,
// where the mended figure is the point, that figure.
TEST(HumidityCli, DutiesAUserTries) {
    struct Case {
        const char* name;
        const char* args;
        int exitCode;
        std::vector<std::string> codes;
        void (*figures)(const nlohmann::json&);
    } cases[] = {
        // 34 °C / 65 % → 13 °C / 95 % asks for 8.859 g/kg; the driest air 7 °C water can give at
        // 13 °C holds more (test_reach.cpp: below the 9.165 g/kg of a surface at 7 °C, above 8.859).
        {"design defaults", "", 4, {"leaving-unreachable", "safety-below-1"}, nullptr},
        // 35 / 28 °C → 15 °C / 70 % asks for 7.42 g/kg where about 9.85 g/kg is the driest reachable.
        {"dry leaving air",
         "--t1 35 --ts1 28 --t2 15 --rh2 70 --airflow 6000 --tw1 7",
         4,
         {"leaving-unreachable"},
         nullptr},
        // 2' at TAch 11.21 °C would lie on the line at 8.564 g/kg, beyond the 8.280 g/kg of saturated
        // air there (ps 1331.17 Pa): it is saturated air instead.
        {"achievable state at saturation",
         "--t1 27 --ts1 19.5 --t2 13 --width 1200 --rows 6 --fin-pitch 2.3 --airflow 6700",
         0,
         {},
         [](const nlohmann::json& j) {
             EXPECT_NEAR(Num(j["analysis"]["achievable_t_c"]), 11.21, 0.005);
             EXPECT_NEAR(Num(j["analysis"]["achievable_d_g_kg"]), 8.280, 0.003);
         }},
        // The delivered capacity stops at m · (i1 − i_sat(6.8 °C)): at 85885 Pa, ps(6.8 °C) =
        // 988.291 Pa, Ws = 621.98 · 988.291 / 84896.7 = 7.24053 g/kg, i = 6.868 + 0.00724053 ·
        // 2513.512 = 25.0672 kJ/kg; m = 13.145 kg/s, i1 71.9: 13.145 · 46.8328 = 615.62 kW (not 626).
        {"delivered capacity at most the water's",
         "--patm 85885 --t1 24.3 --ts1 21.9 --t2 15.3 --rh2 82.0 --width 2420 --height 1520 --qty 2 "
         "--rows 8 --fin-pitch 2.6 --circuits 2.0 --airflow 47800 --tw1 6.8",
         4,
         {"leaving-unreachable"},
         [](const nlohmann::json& j) {
             EXPECT_NEAR(Num(j["analysis"]["air_mass_kg_s"]), 13.145, 1e-4);
             EXPECT_NEAR(Num(j["analysis"]["delivered_kw"]), 615.62, 0.01);
         }},
        // The line meets saturation at 6.30 °C, below the 9.5 °C water: within reach, at its edge.
        {"apparatus dew point below the water",
         "--patm 101325 --t1 29.7 --ts1 23.1 --t2 15.2 --d2 9.393 --width 1130 --height 722 --qty 3 "
         "--rows 6 --fin-pitch 2.1 --airflow 13300 --tw1 9.5 --vw 2.0",
         0,
         {"leaving-edge-of-reach"},
         [](const nlohmann::json& j) { EXPECT_NEAR(Num(j["analysis"]["adp_c"]), 6.30, 0.005); }},
        // The coil reaches 12.856 °C, shown 12.9: the safety factor shows 1 and is no shortfall.
        {"safety factor shown 1",
         "--t2 12.9 --airflow 5600",
         4,
         {"leaving-unreachable"},
         [](const nlohmann::json& j) { EXPECT_EQ(j["working"]["safety_factor"], "1"); }},
        // Saturated leaving air whose shown moisture lies a little below or above saturation is its
        // own apparatus dew point.
        {"saturated at 10 °C",
         "--t2 10 --rh2 100",
         0,
         {"safety-below-1"},
         [](const nlohmann::json& j) {
             EXPECT_EQ(Num(j["analysis"]["adp_c"]), 10.0);
             EXPECT_EQ(Num(j["analysis"]["bypass_factor"]), 0.0);
         }},
        {"saturated at 11 °C",
         "--t2 11 --rh2 100",
         0,
         {"safety-below-1"},
         [](const nlohmann::json& j) {
             EXPECT_EQ(Num(j["analysis"]["adp_c"]), 11.0);
             EXPECT_EQ(Num(j["analysis"]["bypass_factor"]), 0.0);
         }},
        {"water below freezing", "--tw1 -5", 4, {"leaving-unreachable", "water-freezes"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CliOutput r = RunCli(std::string("check --strict --json ") + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["outcome"], "completed");
        std::vector<std::string> codes;
        // The check's own findings; the physical rating's (physical-*) are judged in its own tests.
        for (const auto& f : j["findings"])
            if (f["code"].get<std::string>().rfind("physical-", 0) != 0) codes.push_back(f["code"]);
        EXPECT_EQ(codes, c.codes);
        if (c.figures) c.figures(j);
    }
}

// Air beyond saturation is no state: `check` and `coil` refuse it naming the option (exit 2,
// nothing on stdout), the batch fills the row's error cell. Saturated air at 13 °C holds 9.332
// g/kg, at 27 °C 22.70 g/kg.
TEST(HumidityCli, AirBeyondSaturationIsRefused) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {
        {"check --t2 13 --d2 12", "--d2 12 lies beyond saturation at --t2 13"},
        {"check --t1 27 --d1 30", "--d1 30 lies beyond saturation at --t1 27"},
        {"check --t2 13 --d2 12 --strict", "--d2 12 lies beyond saturation"},
        {"coil --d2 12", "--d2 12 lies beyond saturation at --t2 13"},
        {"coil --t1 27 --d1 30", "--d1 30 lies beyond saturation at --t1 27"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
    // Saturated air as shown is air: 9.332 g/kg at 13 °C.
    EXPECT_EQ(RunCli("check --t2 13 --d2 9.332 --json").exitCode, 0);
    EXPECT_EQ(RunCli("coil --d2 9.332 --json").exitCode, 0);

    CliOutput batch = RunCli("check --batch - --format jsonl", "t2,d2\n13,12\n");
    EXPECT_EQ(batch.exitCode, 3);
    auto row = nlohmann::json::parse(batch.out);
    EXPECT_EQ(row["error"].get<std::string>().rfind(
                  "row 1: not checked: --d2 12 lies beyond saturation at --t2 13", 0),
              0u);
}
