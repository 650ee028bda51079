// check --mode heating and rate --mode heating: hot-water and steam heating coils from the command
// line, their refusals naming the option, and cooling left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

// The research coil of the heating tests: 1000 × 760 mm, 2 rows, 2.5 mm fins, 10 circuits (Fl 0.5 of
// 20 tubes a row), 6000 m³/h at 5 °C / 60 %.
const std::string kCoil = " --width 1000 --height 760 --rows 2 --fin-pitch 2.5 --circuits 0.5 --airflow 6000"
                          " --t1 5 --rh1 60";

nlohmann::json Json(const std::string& args, int expectedExit = 0) {
    CliOutput r = RunCli(args + " --json");
    EXPECT_EQ(r.exitCode, expectedExit) << args << ": " << r.err;
    return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out);
}

} // namespace

// 60/50 °C water: the flow carries the required heat with a 10 K drop. Required: dry air
// 6000/3600 × ρ/(1 + d) warmed from 5 to 25 °C; the state solver's panel gives d1 = 3.23 g/kg and
// ρ1 = 1.27 kg/m³, so about 2.11 kg/s × 1.016 kJ/(kg·K) × 20 K = 42.9 kW, and the water
// 42.9 / (4.18 × 10) = 1.03 kg/s = 3.7 t/h.
TEST(HeatingCli, HotWaterCheck) {
    const auto j = Json("check --mode heating --t2 25 --tw1 60 --tw2 50" + kCoil);
    EXPECT_EQ(j["mode"], "heating");
    EXPECT_EQ(j["outcome"], "completed");
    const auto& h = j["heating"];
    EXPECT_NEAR(h["required_kw"].get<double>(), 42.9, 0.3);
    EXPECT_NEAR(h["flow_t_h"].get<double>(), h["required_kw"].get<double>() / 4.183 / 10 * 3.6, 0.01);
    EXPECT_NEAR(h["safety_factor"].get<double>(),
                h["delivered_kw"].get<double>() / h["required_kw"].get<double>(), 0.002);
    EXPECT_EQ(h["rating"]["source"], "hot-water");
    EXPECT_EQ(h["rating"]["d2_g_kg"], 3.23); // moisture unchanged
    EXPECT_EQ(j["state2"]["d"], j["state1"]["d"]);
    EXPECT_EQ(j["state2"]["t"], "25");
    EXPECT_TRUE(h["pipe_by_velocity"].get<std::string>().rfind("DN", 0) == 0);
    EXPECT_GT(h["rating"]["dp_water_kpa"].get<double>(), 0);
    EXPECT_GT(h["rating"]["dp_air_pa"].get<double>(), 0);
}

// The plain text names each figure; the water flow may be given as a flow, a drop or a velocity.
TEST(HeatingCli, PlainTextAndWaterSides) {
    CliOutput r = RunCli("check --mode heating --t2 25 --tw1 60 --water-flow 3.6" + kCoil);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* line :
         {"required heating capacity", "delivered heating capacity", "safety factor",
          "leaving temperature Tw2", "connection by velocity", "air pressure drop", "water pressure drop"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    // 3.6 t/h is 1.0 kg/s: the research coil's own case.
    const auto j = Json("check --mode heating --t2 25 --tw1 60 --water-flow 3.6" + kCoil);
    EXPECT_EQ(j["heating"]["flow_t_h"], 3.6);
    EXPECT_NEAR(j["heating"]["delivered_kw"].get<double>(), 46.0, 46.0 * 0.06);
    // A 10 K drop gives the flow of --tw2 50.
    EXPECT_EQ(Json("check --mode heating --t2 25 --tw1 60 --water-drop 10" + kCoil)["heating"]["flow_t_h"],
              Json("check --mode heating --t2 25 --tw1 60 --tw2 50" + kCoil)["heating"]["flow_t_h"]);
}

// Steam at 0.2 MPa gauge: 133.2 °C, condensate = heat / latent heat (517.101 kcal/kg = 2165.0 kJ/kg).
TEST(HeatingCli, SteamCheck) {
    const auto j = Json("check --mode heating --t2 40 --steam-pressure 0.2" + kCoil);
    const auto& r = j["heating"]["rating"];
    EXPECT_EQ(r["source"], "steam");
    EXPECT_EQ(r["steam_temperature_c"], 133.23);
    EXPECT_NEAR(r["condensate_kg_h"].get<double>(), r["q_kw"].get<double>() / 2165.0 * 3600, 0.05);
    EXPECT_TRUE(r["dp_water_kpa"].is_null());
    EXPECT_TRUE(j["heating"]["pipe_by_velocity"].is_null());
}

// Input that cannot heat, or options that do not go together: exit 2 and the option named.
TEST(HeatingCli, RefusalsNameTheOption) {
    struct Case {
        const char* args;
        const char* option;
    } cases[] = {
        {"check --mode heating --t2 25 --tw1 5", "--tw1"},
        {"check --mode heating --t2 3 --tw1 60", "--t2"},
        {"check --mode heating --t2 25 --steam-pressure 1.5", "--steam-pressure"},
        {"check --mode heating --t2 25 --steam-pressure -0.1", "--steam-pressure"},
        {"check --mode heating --t2 25 --tw1 60 --tw2 70", "--tw2"},
        {"check --mode heating --t2 25 --tw1 60 --water-drop 0", "--water-drop"},
        {"check --mode heating --t2 25 --tw1 60 --tw2 50 --vw 1", "--tw2"},
        {"check --mode heating --t2 25 --tw1 60 --rh2 50", "--rh2"},
        {"check --mode heating --t2 25 --tw1 60 --water-rise 5", "--water-rise"},
        {"check --steam-pressure 0.2", "--steam-pressure"},
        {"check --mode heating --t2 25 --tw1 abc", "--tw1"},
        {"check --mode warming", "--mode"},
        {"rate --mode heating --tw1 5", "--tw1"},
    };
    for (const Case& c : cases) {
        CliOutput r = RunCli(std::string(c.args) +
                             (std::string(c.args).find("rate") == 0 ? " --t1 5 --rh1 60" : kCoil));
        EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// rate --mode heating: the coil's own answer without a wanted leaving temperature.
TEST(HeatingCli, Rate) {
    const auto j = Json("rate --mode heating --tw1 60 --water-flow 3.6 --width 1000 --height 760 --rows 2 "
                        "--fin-pitch 2.5 --circuits 0.5 --t1 5 --rh1 60");
    EXPECT_EQ(j["outcome"], "rated");
    EXPECT_EQ(j["water_flow_t_h"], 3.6);
    EXPECT_NEAR(j["rating"]["q_kw"].get<double>(), 46.0, 46.0 * 0.06);
    EXPECT_EQ(j["rating"]["d2_g_kg"], 3.23);
}

// --mode cooling is the default and prints what the check printed before.
TEST(HeatingCli, CoolingIsTheDefault) {
    const CliOutput plain = RunCli("check --t1 30 --rh1 50 --rows 6");
    const CliOutput cooling = RunCli("check --t1 30 --rh1 50 --rows 6 --mode cooling");
    EXPECT_EQ(plain.exitCode, cooling.exitCode);
    EXPECT_EQ(plain.out, cooling.out);
    EXPECT_EQ(RunCli("rate --json").out, RunCli("rate --json --mode cooling").out);
}

// The verdict of a heating check: the air at least as warm as wanted and the heat at least the
// required times the margin, on the physical basis; each limit judged; the method's basis refused.
TEST(HeatingCli, VerdictOnTheHeatingRating) {
    const std::string duty = "check --mode heating --t2 25 --tw1 60 --tw2 50" + kCoil;
    const auto j = Json(duty);
    const auto& v = j["verdict"];
    ASSERT_TRUE(v.is_object()) << j.dump();
    EXPECT_EQ(v["basis"], "physical");
    const double delivered = j["heating"]["delivered_kw"].get<double>();
    const double required = j["heating"]["required_kw"].get<double>();
    const double t2 = j["heating"]["leaving_air_c"].get<double>();
    ASSERT_GT(delivered, required); // the coil heats more than the duty asks
    EXPECT_EQ(v["pass"], true);
    // No moisture requirement: heating adds none. The leaving dry bulb and the heat are "at least".
    std::vector<std::string> names;
    for (const auto& r : v["requirements"]) {
        names.push_back(r["name"]);
        EXPECT_EQ(r["at_least"], true) << r.dump();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"leaving-dry-bulb", "capacity"}));
    // A margin above delivered / required fails the heat alone; an air-drop limit below the coil's
    // drop fails that limit alone.
    const double margin = std::ceil((delivered / required - 1) * 100 + 1);
    const auto m = Json(duty + " --capacity-margin " + std::to_string(int(margin)));
    EXPECT_EQ(m["verdict"]["pass"], false);
    EXPECT_NE(m["verdict"]["line"].get<std::string>().find("加热量"), std::string::npos);
    const double dpAir = j["heating"]["rating"]["dp_air_pa"].get<double>();
    const auto a = Json(duty + " --air-drop-max " + std::to_string(int(dpAir) - 1));
    EXPECT_EQ(a["verdict"]["pass"], false);
    EXPECT_NE(a["verdict"]["line"].get<std::string>().find("空气阻力"), std::string::npos);
    // Wanting warmer air than the coil gives fails the leaving dry bulb.
    const auto w =
        Json("check --mode heating --t2 " + std::to_string(int(t2) + 2) + " --tw1 60 --tw2 50" + kCoil);
    EXPECT_EQ(w["verdict"]["pass"], false);
    CliOutput r = RunCli(duty + " --basis method");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--basis"), std::string::npos) << r.err;
}

// select --mode heating: the preheat duty (6,000 m³/h from −5 °C to 20 °C, 60/50 °C water) offers
// coils, each of which `check --mode heating` with the listed options passes; steam offers coils
// with their condensate; refusals name the option.
TEST(HeatingCli, SelectionOffersCoilsThatCheckPasses) {
    const std::string preheat =
        "select --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --tw1 60 --tw2 50"
        " --fin-pitch 2.6 --circuits 1.0 --top 3";
    const auto s = Json(preheat);
    EXPECT_EQ(s["mode"], "heating");
    ASSERT_FALSE(s["coils"].empty()) << s.dump();
    for (const auto& c : s["coils"]) {
        std::string args = "check";
        for (const auto& [name, value] : c["options"].items())
            args += " --" + name + " " + value.get<std::string>();
        const auto j = Json(args);
        SCOPED_TRACE(args);
        EXPECT_EQ(j["verdict"]["pass"], true) << j["verdict"].dump();
        EXPECT_EQ(j["heating"]["delivered_kw"].get<double>(),
                  std::round(c["physical"]["capacity_kw"].get<double>() * 100) / 100);
    }
    const auto steam =
        Json("select --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --steam-pressure 0.2"
             " --fin-pitch 2.6 --circuits 1.0 --top 1");
    ASSERT_FALSE(steam["coils"].empty());
    EXPECT_GT(steam["coils"][0]["condensate_kg_h"].get<double>(), 0);
    struct Bad {
        const char* extra;
        const char* named;
    } bad[] = {{" --water-rise 5", "--water-rise"},
               {" --basis method", "--basis"},
               {" --d2 3", "--d2"},
               {" --steam-pressure 0.2", "--tw2"}};
    for (const auto& b : bad) {
        CliOutput r = RunCli(preheat + b.extra);
        EXPECT_EQ(r.exitCode, 2) << b.extra;
        EXPECT_NE(r.err.find(b.named), std::string::npos) << b.extra << ": " << r.err;
    }
    CliOutput cold =
        RunCli("select --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --tw1 -8 --water-drop 2");
    EXPECT_EQ(cold.exitCode, 2) << cold.err;
}
