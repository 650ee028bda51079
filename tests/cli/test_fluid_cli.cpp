// The tube-side fluid on the command line: the fluid command, --fluid/--glycol on the rating
// commands and the batch's fluid columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

nlohmann::json Json(const CliOutput& r) {
    return nlohmann::json::parse(r.out);
}

} // namespace

// 30 % propylene glycol at 7 °C against Melinder's tables: 1,029.2 kg/m³, 3,822 J/(kg·K),
// 0.434 W/(m·K), 5.08 mPa·s, freezing −12.8 °C (each within the tables' rounding).
TEST(FluidCli, PropertiesOfThirtyPercentPropyleneGlycol) {
    const CliOutput r = RunCli("fluid --fluid pg --glycol 30 --t 7 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = Json(r);
    EXPECT_EQ(j["fluid"], "pg");
    EXPECT_EQ(j["glycol_pct"], 30.0);
    EXPECT_NEAR(j["density"].get<double>(), 1029.2, 0.1);
    EXPECT_NEAR(j["cp"].get<double>(), 3822, 1);
    EXPECT_NEAR(j["conductivity"].get<double>(), 0.434, 0.0005);
    EXPECT_NEAR(j["viscosity"].get<double>(), 5.08, 0.005);
    EXPECT_NEAR(j["freezing_point"].get<double>(), -12.8, 0.05);
    EXPECT_EQ(j["units"]["viscosity"], "mPa s");

    const CliOutput plain = RunCli("fluid --fluid pg --glycol 30 --t 7");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("propylene glycol 30 %"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("1029.2 kg/m3"), std::string::npos) << plain.out;
}

TEST(FluidCli, RefusesWhatTheTablesDoNotCover) {
    const struct {
        const char* args;
        const char* says;
    } cases[] = {
        {"fluid --fluid eg --glycol 61 --t 7", "outside 0 .. 60 %"},
        {"fluid --fluid eg --glycol -1 --t 7", "outside 0 .. 60 %"},
        {"fluid --fluid eg --glycol x --t 7", "not a number"},
        {"fluid --fluid pg --t 7", "required"},
        {"fluid --glycol 20 --t 7", "plain water has no glycol"},
        {"fluid --fluid brine --glycol 20 --t 7", "brine"},
        // 10 % PG freezes at −2.9 °C.
        {"fluid --fluid pg --glycol 10 --t -5", "liquid range"},
        // Just below the freezing point is below it too: plain water at −0.1 °C, 10 % PG at −2.9 °C.
        {"fluid --t -0.1", "liquid range"},
        {"fluid --fluid pg --glycol 10 --t -2.9", "liquid range"},
        {"check --fluid pg --glycol 70", "outside 0 .. 60 %"},
        {"coil --fluid eg --glycol 60.5", "outside 0 .. 60 %"},
        {"select --fluid eg", "required"},
    };
    for (const auto& c : cases) {
        const CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.args;
    }
}

// The design check on 30 % propylene glycol: the method's own figures stay those of water, the
// physical rating is the glycol's (less capacity, more water pressure drop, transitional flow),
// and the review notes the difference.
TEST(FluidCli, CheckRatesTheGlycolPhysically) {
    const CliOutput w = RunCli("check --json"), g = RunCli("check --fluid pg --glycol 30 --json");
    ASSERT_EQ(w.exitCode, 0) << w.err;
    ASSERT_EQ(g.exitCode, 0) << g.err;
    const auto jw = Json(w), jg = Json(g);
    EXPECT_EQ(jg["working"], jw["working"]);
    EXPECT_EQ(jg["fluid"], (nlohmann::json{{"fluid", "pg"}, {"glycol_pct", 30.0}}));
    EXPECT_EQ(jw["fluid"]["fluid"], "water");
    EXPECT_LT(jg["physical"]["q_total_kw"].get<double>(), jw["physical"]["q_total_kw"].get<double>());
    EXPECT_GT(jg["physical"]["dp_water_kpa"].get<double>(), jw["physical"]["dp_water_kpa"].get<double>());
    bool transition = false, method = false;
    for (const auto& n : jg["physical"]["notes"])
        transition = transition || n.get<std::string>().rfind("transitional water flow", 0) == 0;
    for (const auto& f : jg["findings"])
        method = method || f["code"] == "fluid-method-water";
    EXPECT_TRUE(transition) << jg["physical"]["notes"];
    EXPECT_TRUE(method);

    // The same through coil, and −5 °C glycol at 30 % EG does not freeze (−14.6 °C).
    const CliOutput c = RunCli("coil --fluid eg --glycol 30 --tw1 -5 --json");
    ASSERT_EQ(c.exitCode, 0) << c.err;
    const auto jc = Json(c);
    for (const auto& f : jc["findings"])
        EXPECT_NE(f["code"], "water-freezes");
}

// A batch row names its fluid in the columns fluid and glycol_pct; they come back as given, a
// row without them is water, and a content outside the tables is that row's error.
TEST(FluidCli, BatchRowsCarryTheirFluid) {
    const std::string csv = "tag,fluid,glycol_pct\n"
                            "a,,\n"
                            "b,pg,30\n"
                            "c,eg,75\n"
                            "d,water,5\n";
    const CliOutput r = RunCli("check --batch - --format jsonl", csv);
    ASSERT_EQ(r.exitCode, 3) << r.err; // rows c and d are not checked
    std::vector<nlohmann::json> rows;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        rows.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]["fluid"], "pg");
    EXPECT_EQ(rows[1]["glycol_pct"], "30");
    EXPECT_TRUE(rows[0]["error"].is_null());
    EXPECT_TRUE(rows[1]["error"].is_null());
    EXPECT_LT(rows[1]["physical_q_total_kw"].get<double>(), rows[0]["physical_q_total_kw"].get<double>());
    EXPECT_EQ(rows[1]["capacity"], rows[0]["capacity"]);
    EXPECT_NE(rows[1]["findings"].get<std::string>().find("fluid-method-water"), std::string::npos);
    EXPECT_NE(rows[2]["error"].get<std::string>().find("row 3, column glycol_pct"), std::string::npos)
        << rows[2]["error"];
    EXPECT_NE(rows[3]["error"].get<std::string>().find("plain water has no glycol"), std::string::npos)
        << rows[3]["error"];
    // The columns are inputs: no note that they are passed through unread.
    EXPECT_EQ(r.err.find("glycol_pct"), std::string::npos) << r.err;
}

// The freezing point itself is still liquid: plain water at 0 °C has its properties.
TEST(FluidCli, PlainWaterAtZeroIsLiquid) {
    const CliOutput r = RunCli("fluid --t 0 --json");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["t"], 0.0);
    EXPECT_EQ(j["freezing_point"], 0.0);
    EXPECT_EQ(j["glycol_pct"], 0.0);
}
