#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CliRun.h"

TEST(ConvertCli, BothDirectionsWithTheFactor418) {
    struct Case {
        const char* args;
        const char* text;
        const char* plain;
    } cases[] = {
        {"--kcal 1", "4.18", "1 kcal = 4.18 kJ\n"},
        {"--kcal 25", "104.5", "25 kcal = 104.5 kJ\n"},
        {"--kj 1", "0.239234449760766", "1 kJ = 0.239234449760766 kcal\n"},
        {"--kj 100", "23.9234449760766", "100 kJ = 23.9234449760766 kcal\n"},
        {"--kcal -2", "-8.36", "-2 kcal = -8.36 kJ\n"},
    };
    for (const auto& c : cases) {
        CliOutput plain = RunCli(std::string("convert ") + c.args);
        ASSERT_EQ(plain.exitCode, 0) << c.args << ": " << plain.err;
        EXPECT_EQ(plain.out, c.plain);
        auto j = nlohmann::json::parse(RunCli(std::string("convert --json ") + c.args).out);
        EXPECT_EQ(j["text"], c.text) << c.args;
    }
    auto j = nlohmann::json::parse(RunCli("convert --kj 1 --json").out);
    EXPECT_EQ(j["kcal"].get<double>(), 1 / 4.18);
    EXPECT_EQ(j["kj"].get<double>(), 1.0);
}

TEST(ConvertCli, BadUsageExitsWithTwo) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"convert", "exactly one"},
        {"convert --kcal 1 --kj 1", "exactly one"},
        {"convert --kcal 12abc", "--kcal"},
        {"convert --kcal 1e308", "beyond"},
    };
    for (const auto& c : cases) {
        CliOutput r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args;
        EXPECT_TRUE(r.out.empty()) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
    }
}

TEST(EveryCommand, HelpShowsAnExampleAndVersionAnswers) {
    for (const char* cmd : {"mix", "steam", "convert"}) {
        CliOutput help = RunCli(std::string(cmd) + " --help");
        EXPECT_EQ(help.exitCode, 0) << cmd;
        EXPECT_NE(help.out.find(std::string("Example:\n  quelvane-cli ") + cmd), std::string::npos)
            << help.out;
        CliOutput version = RunCli(std::string(cmd) + " --version");
        EXPECT_EQ(version.exitCode, 0) << cmd;
        EXPECT_EQ(version.out, "quelvane-cli 1.0.0\n") << cmd;
    }
}
