// What the program says about its own use: the command list without a command, each option's
// default in check --help.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "CliRun.h"

TEST(CliUsage, NoCommandListsEveryCommandWithAnExample) {
    CliOutput r = RunCli("");
    EXPECT_EQ(r.exitCode, 2); // still bad usage: stdout stays empty
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_NE(r.err.find("Usage: quelvane-cli"), std::string::npos) << r.err;
    std::vector<std::string> lines;
    std::istringstream in(r.err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    for (const std::string command : {"state", "coil", "check", "select", "mix", "steam", "convert"}) {
        // The command's line with its purpose, then an example line that runs that very command.
        size_t k = 0;
        while (k < lines.size() && lines[k].rfind("  " + command + " ", 0) != 0)
            ++k;
        ASSERT_LT(k + 1, lines.size()) << command << " is not listed:\n" << r.err;
        EXPECT_GT(lines[k].size(), command.size() + 4) << "no purpose: " << lines[k];
        const std::string example = lines[k + 1];
        const size_t at = example.find_first_not_of(' ');
        EXPECT_GT(at, 2u) << example;
        const std::string runs = "quelvane-cli " + command + " --";
        EXPECT_EQ(example.compare(at, runs.size(), runs), 0) << example;
    }
    // --help prints the same list on stdout.
    CliOutput help = RunCli("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("quelvane-cli convert --kcal 25"), std::string::npos) << help.out;
}

TEST(CliUsage, CheckHelpShowsEachDefault) {
    CliOutput r = RunCli("check --help");
    ASSERT_EQ(r.exitCode, 0);
    // The main window's design texts; a state's other properties have none (its humidity is used).
    struct Case {
        const char* option;
        const char* shown; // nullptr: no default shown
    } cases[] = {{"--patm", "101325"},
                 {"--t1", "34"},
                 {"--rh1", "65"},
                 {"--t2", "13"},
                 {"--rh2", "95"},
                 {"--width", "1000"},
                 {"--height", "760"},
                 {"--qty", "1"},
                 {"--rows", "8"},
                 {"--fin-pitch", "2.6"},
                 {"--fin-thickness", "0.15"},
                 {"--circuits", "1.0"},
                 {"--od", "15.88"},
                 {"--wall", "0.45"},
                 {"--tube-pitch", "38"},
                 {"--row-pitch", "32.91"},
                 {"--airflow", "6000"},
                 {"--tw1", "7"},
                 {"--vw", "1.5"},
                 {"--ts1", nullptr},
                 {"--i1", nullptr},
                 {"--d1", nullptr},
                 {"--ts2", nullptr},
                 {"--i2", nullptr},
                 {"--d2", nullptr}};
    for (const Case& c : cases) {
        const std::string line = std::string("\n  ") + c.option + " TEXT";
        const size_t at = r.out.find(line);
        ASSERT_NE(at, std::string::npos) << c.option;
        const std::string after = r.out.substr(at + line.size(), 20);
        if (c.shown)
            EXPECT_EQ(after.rfind(std::string("=") + c.shown + " ", 0), 0u) << c.option << ": " << after;
        else
            EXPECT_EQ(after[0], ' ') << c.option << ": " << after;
    }
}

// Output that cannot be written (/dev/full: every write fails with "No space left on device") is an
// error for every command, told on stderr with exit code 2, never a silent success.
TEST(CliUsage, StandardOutputThatCannotBeWrittenIsAnError) {
    CliOutput check = RunCli("check >/dev/full");
    EXPECT_EQ(check.err, "error: standard output could not be written: No space left on device\n");
    const char* const commands[] = {
        "state --t 34 --rh 65",
        "state --t 34 --rh 65 --json",
        "coil --rows 6 --vw 1.2 --json",
        "check",
        "check --json",
        "check --t2 34", // a stopped check (exit 3 when its output is written)
        "mix --t1 34 --rh1 65 --t2 13 --rh2 95 --fresh 1000 --total 6000",
        "steam --pressure 0.2",
        "convert --kcal 25",
        "--help",
        "check --help",
        "--version",
    };
    for (const char* command : commands) {
        CliOutput r = RunCli(std::string(command) + " >/dev/full");
        EXPECT_EQ(r.exitCode, 2) << command << ": " << r.err;
        // The system's reason follows where the failed write is the final flush (help and version
        // texts flush themselves first, and are told without it).
        const std::string told = "error: standard output could not be written";
        EXPECT_NE(r.err.find(told), std::string::npos) << command << ": " << r.err;
        EXPECT_EQ(r.err.find(told), r.err.rfind(told)) << command << ": " << r.err; // told once
    }
}
