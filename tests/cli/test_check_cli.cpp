#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "CliRun.h"

#include <string>
#include <vector>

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

// Physically impossible checks are refused or carry an error finding; figures outside good practice
// carry warnings. Codes in the order the review gives them (most severe first).
TEST(CheckCli, FindingsAndMendedOutcomes) {
    struct Case {
        const char* args;
        int exitCode;
        const char* outcome; // "" when the input is refused (exit 2, no output)
        std::vector<std::string> codes;
    } cases[] = {
        // The design duty asks for drier air at 13 °C than 7 °C water can give.
        {"", 0, "completed", {"leaving-unreachable", "safety-below-1"}},
        {"--t1 27 --rh1 50 --t2 13.5", 0, "completed", {}},
        // Leaving water above the entering air; 21.9 m/s across the face.
        {"--airflow 60000",
         0,
         "completed",
         {"water-above-air", "leaving-unreachable", "safety-below-1", "face-velocity-high",
          "coil-partly-dry"}},
        // Leaving air colder than the water, dried below the water's reach.
        {"--t1 35 --ts1 28 --t2 5 --ts2 5",
         0,
         "completed",
         {"required-efficiency", "dew-below-water", "safety-below-1"}},
        {"--t1 27 --rh1 30 --t2 13 --rh2 95", 0, "completed", {"air-gains-moisture"}},
        {"--t1 34 --rh1 65 --t2 20 --ts2 10", 0, "completed", {"dew-below-water", "leaving-unreachable"}},
        // The air gains enthalpy: no heat-transfer coefficient for any row count.
        {"--rows 8 --t1 30 --rh1 20 --t2 25 --rh2 95", 3, "failed", {}},
        {"--rows 4 --t1 30 --rh1 20 --t2 25 --rh2 95", 3, "failed", {}},
        // Air heated by a cooling coil.
        {"--t2 40 --ts2 20", 3, "failed", {}},
        {"--t1 27 --rh1 50 --rows 3 --vw 0.5 --t2 12",
         0,
         "completed",
         {"safety-below-1", "water-velocity", "few-rows"}},
        {"--t1 27 --rh1 50 --airflow 3000 --t2 15", 0, "completed", {"face-velocity-low"}},
        // No possible air state.
        {"--t1 35 --ts1 36", 2, "", {}},
        {"--rh2 -5", 2, "", {}},
        {"--rh1 100.1", 2, "", {}},
        {"--d1 -1", 2, "", {}},
        {"--patm -100", 2, "", {}},
        // --strict: an error finding exits 4, warnings do not.
        {"--airflow 60000 --strict",
         4,
         "completed",
         {"water-above-air", "leaving-unreachable", "safety-below-1", "face-velocity-high",
          "coil-partly-dry"}},
        {"--strict", 4, "completed", {"leaving-unreachable", "safety-below-1"}},
        {"--t1 27 --rh1 50 --rows 3 --vw 0.5 --t2 12 --strict",
         0,
         "completed",
         {"safety-below-1", "water-velocity", "few-rows"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        CliOutput r = RunCli(std::string("check --json ") + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (*c.outcome == 0) {
            EXPECT_TRUE(r.out.empty());
            EXPECT_FALSE(r.err.empty());
            continue;
        }
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["outcome"], c.outcome);
        // The check's own findings; those of the physical rating are tested in
        // PhysicalRatingBesideTheCheck.
        std::vector<std::string> codes;
        for (const auto& f : j["findings"]) {
            if (f["code"].get<std::string>().rfind("physical-", 0) == 0) continue;
            codes.push_back(f["code"]);
            EXPECT_FALSE(f["zh"].get<std::string>().empty());
            EXPECT_FALSE(f["en"].get<std::string>().empty());
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// check --json carries the physical rating of the coil with exactly these keys, whatever the
// method does; its findings compare it with the duty.
TEST(CheckCli, PhysicalRatingBesideTheCheck) {
    const std::vector<std::string> keys = {
        "t2_c",   "d2_g_kg",         "rh2_pct",       "ts2_c",          "q_total_kw", "q_sensible_kw",
        "shr",    "condensate_kg_h", "tw2_c",         "wet_fraction",   "dp_air_pa",  "dp_water_kpa",
        "ua_w_k", "air_h_w_m2k",     "water_h_w_m2k", "fin_efficiency", "notes"};
    auto keysOf = [](const nlohmann::json& block) {
        std::vector<std::string> k;
        for (const auto& item : block.items())
            k.push_back(item.key());
        return k;
    };
    auto sorted = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    CliOutput r = RunCli("check --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    const auto& p = j["physical"];
    EXPECT_EQ(keysOf(p), sorted(keys));
    for (const auto& key : keys)
        if (key != "notes") {
            EXPECT_TRUE(p[key].is_number()) << key;
        }
    // Leaving air between the water inlet (7 °C) and the entering air (34 °C), not beyond saturation,
    // drier than it entered; the water leaves below the entering air.
    EXPECT_GT(p["t2_c"].get<double>(), 7);
    EXPECT_LT(p["t2_c"].get<double>(), 34);
    EXPECT_LE(p["rh2_pct"].get<double>(), 100);
    EXPECT_LT(p["d2_g_kg"].get<double>(), 21.994);
    EXPECT_LT(p["tw2_c"].get<double>(), 34);
    EXPECT_LE(p["q_sensible_kw"].get<double>(), p["q_total_kw"].get<double>());

    // A check whose method stops (t1 = t2) has read the coil and the entering air, which is all the
    // rating needs: the same figures.
    CliOutput stopped = RunCli("check --json --t2 34");
    EXPECT_EQ(stopped.exitCode, 3);
    EXPECT_EQ(nlohmann::json::parse(stopped.out)["physical"], p);

    struct Case {
        const char* args;
        std::vector<std::string> codes; // the physical rating's findings
    } cases[] = {
        // The design coil (16.18 mm collars, 8 rows) lies outside the air-side correlation's range.
        {"", {"physical-range"}},
        // 16 °C with 8 g/kg passes on the dry bulb (safety factor 1.13), but the coil cannot dry the
        // air below the moisture of its own surface: about 9.4 g/kg.
        {"--t2 16 --d2 8", {"physical-short", "physical-range"}},
        // Colder and drier than asked: no warning.
        {"--t2 15 --d2 9.5", {"physical-range"}},
        // 20 °C / 80 % needs 77 kW, the coil gives about 100 kW.
        {"--t2 20 --rh2 80", {"physical-oversized", "physical-range"}},
        // A check whose method fails keeps its physical rating's findings; the rating does not judge
        // a duty that asks for heating.
        {"--t2 40 --ts2 20", {"physical-range"}},
        // 10 rows: the method has no correlation, the rating says the coil is outside its data.
        {"--rows 10", {"physical-range"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto out = nlohmann::json::parse(RunCli(std::string("check --json ") + c.args).out);
        std::vector<std::string> codes;
        for (const auto& f : out["findings"])
            if (f["code"].get<std::string>().rfind("physical-", 0) == 0) codes.push_back(f["code"]);
        EXPECT_EQ(codes, c.codes);
    }
}

// Two coils side by side with twice the air flow perform as one coil with the single air flow:
// every result agrees except the totals of all coils, the water flow and the capacity, which
// double.
TEST(CheckCli, CoilsSideBySideShareTheAirFlow) {
    CliOutput one = RunCli("check --qty 1 --airflow 6000 --json");
    CliOutput two = RunCli("check --qty 2 --airflow 12000 --json");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(two.exitCode, 0) << two.err;
    auto a = nlohmann::json::parse(one.out), b = nlohmann::json::parse(two.out);
    for (const char* key : {"wet_coefficient", "required_efficiency", "achievable_efficiency",
                            "achievable_temperature", "safety_factor"})
        EXPECT_EQ(a["working"][key], b["working"][key]) << key;
    EXPECT_EQ(a["working"]["capacity"], "104"); // 103.95 kW
    EXPECT_EQ(b["working"]["capacity"], "207.9");
    EXPECT_EQ(a["water"]["leaving_temperature"], b["water"]["leaving_temperature"]);
    EXPECT_EQ(a["water"]["pipe"], b["water"]["pipe"]);
    EXPECT_EQ(a["coil"]["face_velocity"], b["coil"]["face_velocity"]);
    EXPECT_EQ(a["water"]["flow"], "19");
    EXPECT_EQ(b["water"]["flow"], "38");
    EXPECT_EQ(a["findings"], b["findings"]);
    // The physical rating: each coil its own air and its own water, so the leaving states, the
    // leaving water and both drops are one coil's and the capacities twice (within the rounding of
    // the shown figures, 0.01).
    const auto& pa = a["physical"];
    const auto& pb = b["physical"];
    for (const char* key : {"t2_c", "d2_g_kg", "tw2_c", "dp_air_pa", "dp_water_kpa", "ua_w_k"})
        EXPECT_EQ(pa[key], pb[key]) << key;
    for (const char* key : {"q_total_kw", "q_sensible_kw", "condensate_kg_h"})
        EXPECT_NEAR(pb[key].get<double>(), 2 * pa[key].get<double>(), 0.0101) << key;
}

// 10 and 12 rows: the method fails for want of a correlation and says so; the physical rating and
// its findings are there all the same.
TEST(CheckCli, PhysicalRatingWhenTheMethodFails) {
    for (const char* rows : {"10", "12"}) {
        CliOutput r = RunCli(std::string("check --json --rows ") + rows);
        EXPECT_EQ(r.exitCode, 3) << rows;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["outcome"], "failed");
        EXPECT_NE(
            j["error"].get<std::string>().find("row count " + std::string(rows) + " has no correlation"),
            std::string::npos)
            << j["error"];
        EXPECT_TRUE(j["physical"]["q_total_kw"].is_number()) << rows;
        EXPECT_TRUE(j["analysis"].is_null());
        ASSERT_FALSE(j["findings"].empty());
        EXPECT_EQ(j["findings"][0]["code"], "physical-range");
    }
}

// `values` holds every result as a number, its unit in its key, each the number its display text
// shows: the design check's texts are in DefaultsGiveTheWindowTexts above.
TEST(CheckCli, ValuesAreTheShownResultsAsNumbers) {
    CliOutput r = RunCli("check --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out);
    const auto& v = j["values"];
    struct Case {
        const char* key;
        double value;
    } cases[] = {
        {"t1_c", 34},
        {"ts1_c", 28.3},
        {"rou1_kg_m3", 1.13},
        {"d2_g_kg", 8.859},
        {"dew_point2_c", 12.2},        // list line "露点温度: 12.2℃"
        {"vapour_pressure2_pa", 1423}, // list line "蒸汽分压: 1423Pa"
        {"face_velocity_m_s", 2.19},
        {"exchange_area_m2", 72.4},
        {"water_flow_area_mm2", 3523.1},
        {"wet_coefficient", 2.602546},
        {"achievable_temperature_c", 13.3},
        {"capacity_kw", 104},
        {"safety_factor", 0.99},
        {"water_leaving_temperature_c", 11.7},
        {"water_flow_t_h", 19},
        {"air_resistance_pa", 182},     // list line "空气阻力: 182Pa"
        {"water_resistance_kpa", 44.2}, // list line "水 阻 力: 44.2KPa"
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(v.contains(c.key)) << c.key;
        ASSERT_TRUE(v[c.key].is_number()) << c.key << ": " << v[c.key];
        EXPECT_EQ(v[c.key].get<double>(), c.value) << c.key;
    }
    // Every value is a number; the display texts are still there beside them.
    for (const auto& [key, value] : v.items())
        EXPECT_TRUE(value.is_number()) << key;
    EXPECT_EQ(v.size(), 28u); // 12 state values, 2 list values, 4 coil, 6 working, 2 water, 2 resistances
    EXPECT_EQ(j["working"]["capacity"], "104");

    // A check that does not complete leaves its results empty: null, not 0.
    CliOutput failed = RunCli("check --rows 5 --json");
    auto f = nlohmann::json::parse(failed.out);
    EXPECT_TRUE(f["values"]["capacity_kw"].is_null());
    EXPECT_TRUE(f["values"]["air_resistance_pa"].is_null());
    EXPECT_EQ(f["values"]["t1_c"], 34);
}
