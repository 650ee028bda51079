// quelvane-cli select: offered coils confirmed by check with their options; nothing fits; bad
// usage; the site altitude on state, check and the batch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../TestWorkload.h"
#include "CliRun.h"

#include <cmath>
#include <string>

namespace {

const std::string kOffice = "--t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --tw1 7";

// The part of the family a whole selection rates: all of it, or under the light workload one fin
// pitch, one circuit factor and widths up to 1600 mm.
const std::string kFamily =
    quelvane::testing::Workload<std::string>("", " --fin-pitch 2.6 --circuits 0.5 --width-max 1600");

// The check options of an offered coil as command-line arguments.
std::string CheckArgs(const nlohmann::json& options) {
    std::string args = "check --json";
    for (const auto& [name, value] : options.items())
        args += " --" + name + " '" + value.get<std::string>() + "'";
    return args;
}

// Each listed coil (the first 20) checked through check with its options: the same figures, the
// duty met and the asked water side within 0.1 K (or 0.1 t/h).
TEST(SelectCli, OfferedCoilsAreConfirmedByCheck) {
    struct Case {
        const char* water;
        const char* key;
        double asked;
    } cases[] = {{"--tw2 12", "water_leaving_temperature_c", 12},
                 {"--water-rise 6", "water_leaving_temperature_c", 13},
                 {"--water-flow 9", "water_flow_t_h", 9}};
    for (const auto& c : cases) {
        CliOutput r = RunCli("select --basis method " + kOffice + " " + c.water + " --json" + kFamily);
        ASSERT_EQ(r.exitCode, 0) << c.water << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_GT(j["offered"].get<int>(), 0) << c.water;
        EXPECT_GE(j["rated"].get<int>(), j["offered"].get<int>()) << c.water;
        ASSERT_EQ(j["coils"].size(), 20u) << c.water;
        for (const auto& coil : j["coils"]) {
            CliOutput check = RunCli(CheckArgs(coil["options"]));
            ASSERT_EQ(check.exitCode, 0) << coil["label"] << check.err;
            const auto v = nlohmann::json::parse(check.out)["values"];
            for (const char* key : {"face_velocity_m_s", "exchange_area_m2", "safety_factor", "capacity_kw",
                                    "water_leaving_temperature_c", "water_flow_t_h", "air_resistance_pa",
                                    "water_resistance_kpa"})
                EXPECT_EQ(v[key], coil[key]) << c.water << " " << coil["label"] << " " << key;
            EXPECT_GE(v["safety_factor"].get<double>(), 1.0) << coil["label"];
            const auto verdict = nlohmann::json::parse(check.out)["verdict"];
            EXPECT_EQ(verdict["basis"], "method") << coil["label"];
            EXPECT_EQ(verdict["pass"], true) << coil["label"] << " " << verdict["line"];
            EXPECT_LE(std::fabs(v[c.key].get<double>() - c.asked), 0.1) << c.water << " " << coil["label"];
        }
    }
}

// The default basis: each listed coil, checked with its options (which carry the basis and the
// limits), gets the verdict 满足 from check, and its physical figures keep the duty without any
// tolerance: capacity at least the duty's, leaving air no warmer than t2 and no wetter than d2 (the
// unrounded figures of the verdict against the after-coil panel's texts). The hot and humid duty
// and the office duty with a water-drop limit, which binds on the physical drop.
TEST(SelectCli, PhysicalBasisCoilsMeetTheDutyWhenChecked) {
    struct Case {
        const char* args;
        double waterDropMax;
    } cases[] = {
        {"--t1 35 --ts1 28 --t2 13 --rh2 95 --airflow 8000 --tw1 7 --tw2 12", 1e9},
        {"--t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --tw1 7 --tw2 12 --water-drop-max 35", 35}};
    for (const auto& c : cases) {
        // 1 .. 8 rows: check's method has no correlation for 10 and 12 rows (it exits 3 for them).
        CliOutput r = RunCli(std::string("select ") + c.args + " --json --top 8 --rows 1,2,3,4,6,8" +
                             quelvane::testing::Workload<std::string>(" --fin-pitch 2.1,2.6,3.4",
                                                                      " --fin-pitch 2.6 --circuits 1.0"));
        ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 3) << c.args << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["basis"], "physical");
        for (const auto& coil : j["coils"]) {
            CliOutput check = RunCli(CheckArgs(coil["options"]));
            ASSERT_EQ(check.exitCode, 0) << coil["label"] << check.err;
            const auto k = nlohmann::json::parse(check.out);
            const auto& v = k["verdict"];
            EXPECT_EQ(v["basis"], "physical") << coil["label"];
            EXPECT_EQ(v["pass"], true) << coil["label"] << " " << v["line"];
            const double t2 = std::stod(k["state2"]["t"].get<std::string>());
            const double d2 = std::stod(k["state2"]["d"].get<std::string>());
            for (const auto& req : v["requirements"]) {
                const double value = req["value"].get<double>();
                if (req["name"] == "leaving-dry-bulb") {
                    EXPECT_LE(value, t2) << coil["label"];
                }
                if (req["name"] == "leaving-moisture") {
                    EXPECT_LE(value, d2) << coil["label"];
                }
                if (req["name"] == "water-drop") {
                    EXPECT_LE(value, c.waterDropMax) << coil["label"];
                }
            }
            EXPECT_EQ(v["requirements"].size(), c.waterDropMax < 1e9 ? 5u : 4u) << coil["label"];
            EXPECT_EQ(k["basis"]["physical"], "设计值（物理模型）");
        }
    }
}

// The pipe by velocity beside the check's class. 0.54 m/s through 3523.1 mm² is 1.902474 kg/s
// (6.85 t/h): DN25 (27 mm) would run at 3.32 m/s; DN40 (41 mm) 1.4410 > 1.0; DN50 (53 mm,
// 2.206183e-3 m²) 0.86234 ≤ 1.2. The design 1.5 m/s, 5.28465 kg/s: DN65 (68 mm) 1.4552 > 1.4;
// DN80 (80.5 mm) 1.03832 ≤ 1.6.
TEST(SelectCli, CheckGivesThePipeByVelocity) {
    struct Case {
        const char* vw;
        const char* pipe;
        double velocity;
    } cases[] = {{"0.54", "DN50", 0.862}, {"1.5", "DN80", 1.038}};
    for (const auto& c : cases) {
        CliOutput r = RunCli(std::string("check --json --vw ") + c.vw);
        const auto w = nlohmann::json::parse(r.out)["water"];
        EXPECT_EQ(w["pipe_by_velocity"], c.pipe) << c.vw;
        EXPECT_DOUBLE_EQ(w["pipe_by_velocity_m_s"].get<double>(), c.velocity) << c.vw;
    }
    EXPECT_EQ(nlohmann::json::parse(RunCli("check --json --vw 0.54").out)["water"]["pipe"], "DN25");
}

TEST(SelectCli, NothingFitsExitsThreeWithTheReason) {
    // 300 000 m³/h: the largest face (3200 × 1672 × 6 = 32.1024 m²) gives 2.6 m/s, above 2.5. The
    // family's whole quantity range (a casing holds two by default).
    CliOutput r = RunCli("select --airflow 300000 --qty-max 6 --json");
    EXPECT_EQ(r.exitCode, 3);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["offered"], 0);
    EXPECT_TRUE(j["coils"].empty());
    ASSERT_EQ(j["reason"].size(), 1u);
    EXPECT_NE(r.err.find("nothing fits"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("gives 2.6 m/s"), std::string::npos) << r.err;
}

TEST(SelectCli, BadUsage) {
    struct Case {
        const char* args;
        const char* named;
    } cases[] = {{"select --tw2 12 --vw 1.5", "--tw2"},
                 {"select --patm 90000 --altitude 1000", "--altitude"},
                 {"select --rows 5", "--rows"},
                 {"select --fin-pitch 2.5", "--fin-pitch"},
                 {"select --tw2 7", "leaving water temperature"},
                 {"select --rank cheapest", "--rank"},
                 {"select --basis guess", "--basis"},
                 {"select --casing-width 0", "--casing-width"},
                 // Up to six coils side by side: seven or none is a usage error.
                 {"select --qty-max 7", "--qty-max"},
                 {"select --qty-max 0", "--qty-max"},
                 {"select --json --csv", "--json"}};
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << c.args << ": " << r.err;
    }
}

// At 1890 m the standard atmosphere gives 101325 · 0.957365947^5.2559 = 80586.9 Pa, taken as 80587.
TEST(AltitudeCli, SameAsTheStandardAtmospherePressure) {
    struct Case {
        std::string byAltitude;
        std::string byPressure;
    } cases[] = {
        {"check --altitude 1890 --json", "check --patm 80587 --json"},
        {"state --t 27 --ts 19.5 --altitude 1890 --json", "state --t 27 --ts 19.5 --patm 80587 --json"},
        // The office duty (the design duty is out of reach at this pressure).
        {"select --t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --altitude 1890 --tw2 12 --json --top "
         "3" +
             kFamily,
         "select --t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --patm 80587 --tw2 12 --json --top "
         "3" +
             kFamily}};
    for (const auto& c : cases) {
        CliOutput a = RunCli(c.byAltitude), p = RunCli(c.byPressure);
        EXPECT_EQ(a.exitCode, 0) << c.byAltitude << a.err;
        auto ja = nlohmann::json::parse(a.out), jp = nlohmann::json::parse(p.out);
        // select's coils carry the options as given: the altitude in the one, the pressure in the other.
        if (ja.contains("coils"))
            for (size_t k = 0; k < ja["coils"].size(); ++k) {
                ja["coils"][k].erase("options");
                jp["coils"][k].erase("options");
            }
        EXPECT_EQ(ja, jp) << c.byAltitude;
    }
    // The pressure changes the result: the same check at sea level differs.
    EXPECT_NE(RunCli("check --altitude 1890 --json").out, RunCli("check --json").out);

    struct Bad {
        const char* args;
    } bad[] = {{"check --altitude 1890 --patm 80000"},
               {"check --altitude 12000"},
               {"state --t 20 --rh 50 --altitude x"},
               {"state --t 20 --rh 50 --altitude 100 --patm 100000"}};
    for (const auto& b : bad) {
        CliOutput r = RunCli(b.args);
        EXPECT_EQ(r.exitCode, 2) << b.args;
        EXPECT_NE(r.err.find("altitude"), std::string::npos) << b.args << r.err;
    }
}

TEST(AltitudeCli, BatchColumn) {
    // The first row at 1890 m shows the pressure it was checked at; the second gives both.
    CliOutput r = RunCli("check --batch - --format jsonl", "altitude,patm\n1890,\n1000,90000\n");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const auto nl = r.out.find('\n');
    const auto first = nlohmann::json::parse(r.out.substr(0, nl));
    const auto second = nlohmann::json::parse(r.out.substr(nl + 1));
    EXPECT_EQ(first["patm"], "80587");
    EXPECT_EQ(first["altitude"], "1890");
    EXPECT_TRUE(first["error"].is_null());
    CliOutput check = RunCli("check --patm 80587 --json");
    EXPECT_EQ(first["safety_factor"], nlohmann::json::parse(check.out)["working"]["safety_factor"]);
    EXPECT_NE(second["error"].get<std::string>().find("altitude"), std::string::npos);
}

} // namespace
