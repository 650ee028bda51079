/*
 * Runs the steam subcommand for a pressure in MPa and checks the saturation temperature and latent
 * heat it reports. The JSON holds whole-number texts for display and an exact object with the
 * unrounded doubles. Latent heat in kJ/kg is 4.18 times the kcal/kg figure. Pressures outside 0 to
 * 1.4 MPa, unparseable text and a missing --pressure are refused with exit 2.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

TEST(SteamCli, TemperatureAndLatentHeatAcrossTheRange) {
    struct Case {
        const char* pressure;
        const char *t, *kcal, *kj;
    } cases[] = {
        {"0", "100", "539", "2254"},    {"0.20", "133", "517", "2161"}, {"0.5", "158", "499", "2085"},
        {"1.40", "197", "465", "1944"}, {"1.4", "197", "465", "1944"},
    };
    // The rounded fields are strings. "1.40" and "1.4" must give the same figures, and 0 gives
    // 100.
    for (const auto& c : cases) {
        CliOutput r = RunCli(std::string("steam --json --pressure ") + c.pressure);
        ASSERT_EQ(r.exitCode, 0) << c.pressure << ": " << r.err;
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["temperature"], c.t) << c.pressure;
        EXPECT_EQ(j["latent_heat_kcal"], c.kcal) << c.pressure;
        EXPECT_EQ(j["latent_heat_kj"], c.kj) << c.pressure;
    }
    // Option order does not matter. For example, 517.101138688 prints as "517", and 4.18 ×
    // 517.101138688 = 2161.48 prints as "2161".
    auto j = nlohmann::json::parse(RunCli("steam --pressure 0.2 --json").out);
    EXPECT_EQ(j["exact"]["temperature"].get<double>(), 133.23239552);
    EXPECT_EQ(j["exact"]["latent_heat_kcal"].get<double>(), 517.101138688);
    EXPECT_EQ(j["exact"]["latent_heat_kj"].get<double>(), 4.18 * 517.101138688);
}

TEST(SteamCli, PlainOutput) {
    CliOutput r = RunCli("steam --pressure 0.2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* word : {"133 °C", "517 kcal/kg", "2161 kJ/kg"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word << "\n" << r.out;
}

TEST(SteamCli, OutsideZeroToOnePointFourIsRefused) {
    // Values just over 1.4, below 0, or far out of range but still parseable get the range message
    // with its warning.
    for (const char* p : {"1.41", "-0.1", "2.5", "1e300"}) {
        CliOutput r = RunCli(std::string("steam --pressure ") + p);
        EXPECT_EQ(r.exitCode, 2) << p;
        EXPECT_TRUE(r.out.empty()) << p;
        EXPECT_NE(r.err.find("outside 0 to 1.4 MPa"), std::string::npos) << p << ": " << r.err;
        EXPECT_NE(r.err.find("unpredictable"), std::string::npos) << p << ": " << r.err;
    }
    // Trailing junk, an overflowing exponent or no pressure at all are refused by the option's
    // name.
    for (const char* bad : {"steam --pressure 0.2abc", "steam --pressure 1e999", "steam"}) {
        CliOutput r = RunCli(bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--pressure"), std::string::npos) << bad << ": " << r.err;
    }
}
