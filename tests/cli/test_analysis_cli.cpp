// check --json's "analysis", the plain output's section and the batch's analysis columns.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "CliRun.h"

namespace {

nlohmann::json Analysis(const std::string& args) {
    CliOutput r = RunCli("check --json " + args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return nlohmann::json::parse(r.out)["analysis"];
}

} // namespace

// The default check, worked out by hand in tests/core/test_process.cpp (DefaultCheckByHand).
TEST(AnalysisCli, DefaultCheck) {
    nlohmann::json a = Analysis("");
    ASSERT_TRUE(a.is_object());
    EXPECT_TRUE(a["adp_c"].is_null());
    EXPECT_TRUE(a["bypass_factor"].is_null());
    EXPECT_NE(a["adp_note"].get<std::string>().find("without meeting saturation"), std::string::npos);
    EXPECT_NEAR(a["shr"].get<double>(), 0.399456, 1e-5);
    EXPECT_NEAR(a["sensible_kw"].get<double>(), 41.5460, 1e-3);
    EXPECT_NEAR(a["latent_kw"].get<double>(), 62.4604, 1e-3);
    EXPECT_NEAR(a["required_kw"].get<double>(), 103.960, 1e-3);
    EXPECT_NEAR(a["condensate_kg_h"].get<double>(), 89.0553, 1e-3);
    EXPECT_NEAR(a["contact_factor_e"].get<double>(), 0.929825, 1e-5);
    EXPECT_NEAR(a["achievable_t_c"].get<double>(), 13.25684, 1e-4);
    EXPECT_NEAR(a["delivered_kw"].get<double>(), 102.689, 2e-3);
}

// The state panels take 26 °C / 12 g/kg and 14 °C / 8.723 g/kg: the apparatus dew point lies at
// 10 °C on saturation (d_sat(10 °C) = 7.6305 g/kg; 7.6305 + 0.25 · (12 − 7.6305) = 8.7229), bypass
// factor (14 − 10)/(26 − 10) = 0.25.
TEST(AnalysisCli, ProcessWithApparatusDewPoint) {
    nlohmann::json a = Analysis("--t1 26 --d1 12 --t2 14 --d2 8.723");
    ASSERT_TRUE(a["adp_c"].is_number()) << a.dump();
    EXPECT_NEAR(a["adp_c"].get<double>(), 10.0, 1e-3);
    EXPECT_NEAR(a["bypass_factor"].get<double>(), 0.25, 1e-4);
    EXPECT_NEAR(a["contact_factor"].get<double>(), 0.75, 1e-4);
    EXPECT_TRUE(a["adp_note"].is_null());
}

// Dry cooling, 30 → 20 °C at 10 g/kg: no latent part, SHR 1, no condensate.
TEST(AnalysisCli, DryCooling) {
    nlohmann::json a = Analysis("--t1 30 --d1 10 --t2 20 --d2 10");
    EXPECT_EQ(a["shr"].get<double>(), 1.0);
    EXPECT_EQ(a["latent_kw"].get<double>(), 0.0);
    EXPECT_EQ(a["condensate_kg_h"].get<double>(), 0.0);
}

TEST(AnalysisCli, StoppedCheckHasNoAnalysis) {
    CliOutput r = RunCli("check --t2 34 --json");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(nlohmann::json::parse(r.out)["analysis"].is_null());
    CliOutput plain = RunCli("check --t2 34");
    EXPECT_EQ(plain.out.find("Process analysis"), std::string::npos);
}

TEST(AnalysisCli, PlainOutput) {
    CliOutput r = RunCli("check");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Process analysis\n"), std::string::npos);
    EXPECT_NE(r.out.find("  sensible heat ratio          0.399 \n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  condensate                    89.1 kg/h\n"), std::string::npos);
    EXPECT_NE(r.out.find("(none: continued beyond the leaving state"), std::string::npos);
}

// The batch carries the same figures as check --json, under the same keys.
TEST(AnalysisCli, BatchColumnsMatchCheck) {
    CliOutput b = RunCli("check --batch - --format jsonl", "t1,d1,t2,d2\n26,12,14,8.723\n30,10,30,10\n");
    EXPECT_EQ(b.exitCode, 3); // row 2 stops (equal dry bulbs)
    std::istringstream in(b.out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    nlohmann::json row = nlohmann::json::parse(first), stopped = nlohmann::json::parse(second);
    nlohmann::json a = Analysis("--t1 26 --d1 12 --t2 14 --d2 8.723");
    for (const auto& [key, value] : a.items())
        EXPECT_EQ(row[key], value) << key;
    EXPECT_TRUE(stopped["shr"].is_null());
    EXPECT_TRUE(stopped["adp_c"].is_null());
}
