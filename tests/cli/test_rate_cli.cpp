// quelvane-cli rate: the physical rating from the coil and the entering air and water alone.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

nlohmann::json Rate(const std::string& args, int expectedExit = 0) {
    CliOutput r = RunCli("rate --json " + args);
    EXPECT_EQ(r.exitCode, expectedExit) << args << ": " << r.err;
    return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out);
}

} // namespace

// The design coil rated alone gives the very figures check --json carries beside the check: the
// same inputs, the same rating. Its echo of the inputs: 6000 m³/h, one coil of 20 tubes in 8 rows,
// water 1.5 m/s × 3523.1 mm² × 1000 kg/m³ = 5.28465 kg/s = 19.025 t/h.
TEST(RateCli, RatesTheDesignCoilAsTheCheckDoes) {
    const auto j = Rate("");
    EXPECT_EQ(j["outcome"], "rated");
    EXPECT_TRUE(j["error"].is_null());
    const auto check = nlohmann::json::parse(RunCli("check --json").out);
    EXPECT_EQ(j["physical"], check["physical"]);
    const auto& coil = j["coil"];
    EXPECT_EQ(coil["qty"], 1);
    EXPECT_EQ(coil["rows"], 8);
    EXPECT_EQ(coil["tubes_per_row"], 20);
    EXPECT_EQ(coil["airflow_m3_h"], 6000);
    EXPECT_EQ(coil["water_flow_t_h"], 19.025);
    EXPECT_EQ(coil["water_velocity_m_s"], 1.5);
    EXPECT_EQ(coil["fouling_water_m2k_w"], 0);
}

// No leaving state is asked; any row count 1 .. 12 is rated; a water flow of all coils may stand
// for the velocity and is shared among the coils.
TEST(RateCli, AnswersWhatTheCoilGives) {
    EXPECT_NE(RunCli("rate --t2 13").exitCode, 0); // no leaving state option
    double last = 0;
    for (int rows : {1, 6, 10, 12}) {
        const auto j = Rate("--rows " + std::to_string(rows));
        ASSERT_EQ(j["outcome"], "rated") << rows;
        const double q = j["physical"]["q_total_kw"];
        EXPECT_GT(q, last) << rows;
        last = q;
    }
    // Two coils with twice the air and 2 × 5.28465 kg/s × 3.6 = 38.04948 t/h of water in all: each
    // coil takes the design coil's water, so every figure of one coil is the design's and the
    // totals double (within the shown figures' rounding, 0.01).
    const auto one = Rate("");
    const auto two = Rate("--qty 2 --airflow 12000 --water-flow 38.04948");
    EXPECT_EQ(two["coil"]["water_velocity_m_s"], 1.5);
    for (const char* key : {"t2_c", "tw2_c", "dp_water_kpa", "dp_air_pa"})
        EXPECT_EQ(two["physical"][key], one["physical"][key]) << key;
    EXPECT_NEAR(two["physical"]["q_total_kw"].get<double>(), 2 * one["physical"]["q_total_kw"].get<double>(),
                0.0101);
}

// Fouling lowers the capacity; slow water is named laminar with its Reynolds number and range.
TEST(RateCli, FoulingAndValidityNotes) {
    const auto clean = Rate("");
    const auto fouled = Rate("--fouling-water 0.000176 --fouling-air 0.0001");
    EXPECT_LT(fouled["physical"]["q_total_kw"].get<double>(), clean["physical"]["q_total_kw"].get<double>());
    EXPECT_EQ(fouled["coil"]["fouling_water_m2k_w"], 0.000176);
    const auto slow = Rate("--vw 0.1");
    bool laminar = false;
    for (const auto& n : slow["physical"]["notes"])
        laminar = laminar || n.get<std::string>().find("laminar water flow (Re ") != std::string::npos;
    EXPECT_TRUE(laminar) << slow["physical"]["notes"];
}

TEST(RateCli, RefusesWhatItCannotRate) {
    struct Case {
        const char* args;
        int exit;
        const char* says;
    } cases[] = {
        {"--vw 1.5 --water-flow 20", 2, "either a water flow or --vw"},
        {"--water-flow -3", 2, "must be positive"},
        {"--water-flow 0", 2, "must be positive"},
        {"--fouling-water 0.176", 2, "water-side fouling must be a number from 0 to 0.01"},
        {"--fouling-air abc", 2, "fouling-air: 'abc' is not a number"},
        {"--tw1 40", 3, "colder than the air"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(std::string("rate --json ") + c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

// The fluid in the tubes: 30 % propylene glycol at the design coil's tube velocity carries less
// heat than water (its conductivity is a quarter lower and its viscosity 3.5 times higher at
// 7 °C: Re = 1029 × 1.5 × 0.01498 / 0.0051 ≈ 4,500 at the inlet, about 5,000 at the warmer mean
// temperature, transitional where water runs at about 17,000) and
// costs more water pressure; a glycol outside 0 .. 60 % is refused.
TEST(RateCli, GlycolAgainstWater) {
    const auto water = Rate("");
    const auto pg = Rate("--fluid pg --glycol 30");
    EXPECT_EQ(pg["fluid"]["fluid"], "pg");
    EXPECT_EQ(pg["fluid"]["glycol_pct"], 30);
    EXPECT_LT(pg["physical"]["q_total_kw"].get<double>(),
              0.95 * water["physical"]["q_total_kw"].get<double>());
    EXPECT_GT(pg["physical"]["dp_water_kpa"].get<double>(), water["physical"]["dp_water_kpa"].get<double>());
    EXPECT_LT(pg["coil"]["water_re"].get<double>(), 1e4);
    Rate("--fluid pg --glycol 70", 2);
}
