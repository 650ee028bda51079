// Input the commands refuse as usage errors (exit 2, the reason on stderr, nothing on stdout):
// values beyond their physical ranges, limits that cannot hold, empty names and lists, and batch
// inputs that are no regular file; and the options that commands share (--altitude of mix).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "../TestWorkload.h"
#include "CliRun.h"

namespace {

struct Refused {
    const char* args;
    const char* says; // part of the one line on stderr
};

void ExpectRefused(const Refused& c) {
    CliOutput r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
}

} // namespace

// The check's inputs beyond their physical ranges (each range is stated where it is defined; the
// bounds themselves are let through, see the core's tests).
TEST(RefusedInputCli, CheckInputsBeyondTheirRanges) {
    const Refused cases[] = {
        {"check --t1 1e30", "--t1 1E+30 is outside -50 .. 100 °C"},
        {"check --t2 -60", "--t2 -60 is outside -50 .. 100 °C"},
        {"check --ts1 -51 --t1 -40", "--ts1 -51 is outside -50 .. 100 °C"},
        {"check --width 1e30", "--width 1E+30 is outside 0 .. 10000 mm (0 itself excluded)"},
        {"check --height 0", "--height 0 is outside 0 .. 10000 mm (0 itself excluded)"},
        {"check --rows 0", "--rows 0 is outside 1 .. 20"},
        {"check --qty 101", "--qty 101 is outside 1 .. 100"},
        {"check --fin-pitch -2.6", "--fin-pitch -2.6 is outside 0 .. 20 mm"},
        {"check --od 1e30", "--od 1E+30 is outside 0 .. 100 mm"},
        {"check --airflow -6000", "--airflow -6000 is outside 0 .. 1000000 m3/h"},
        {"check --tw1 1e30", "--tw1 1E+30 is outside -50 .. 100 °C"},
        {"check --vw 11", "--vw 11 is outside 0 .. 10 m/s"},
        {"check --patm 1e20", "the atmospheric pressure 1E+20 is outside 20000 .. 120000 Pa"},
        {"state --t 1e30 --rh 50", "--t 1E+30 is outside -50 .. 100 °C"},
        {"state --t 20 --i -1e6", "--i -1000000 is outside -100 .. 10000 kJ/kg"},
    };
    for (const Refused& c : cases)
        ExpectRefused(c);
    // Inside the ranges the figures stay those of the window.
    CliOutput wide = RunCli("check --width 10000 --json");
    EXPECT_EQ(wide.exitCode, 0) << wide.err;
}

// --batch takes a regular file or standard input by "-": an empty name (an unset variable in a
// script), a device that never ends, or a folder are refused before anything is read or written.
TEST(RefusedInputCli, BatchInputsThatAreNoFile) {
    const Refused cases[] = {
        {"check --batch ''", "--batch: no file name given"},
        {"check --batch /dev/zero", "cannot read /dev/zero: not a regular file"},
        {"check --batch /tmp", "cannot read /tmp: Is a directory"},
    };
    for (const Refused& c : cases)
        ExpectRefused(c);
}

// Standard input is read up to the same limit as a file (64 MiB): one byte more is refused, and
// nothing is written.
TEST(RefusedInputCli, BatchFromStandardInputHasASizeLimit) {
    const std::string cmd = std::string("head -c 67108865 /dev/zero | '") + QUELVANE_CLI_PATH +
                            "' check --batch - 2>&1 >/tmp/quelvane_batch_limit.out";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string err;
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p))
        err.append(buf, n);
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2) << err;
    EXPECT_NE(err.find("cannot read standard input: larger than 67108864 bytes"), std::string::npos) << err;
    FILE* out = std::fopen("/tmp/quelvane_batch_limit.out", "r");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::fgetc(out), EOF); // nothing written
    std::fclose(out);
    std::remove("/tmp/quelvane_batch_limit.out");
}

TEST(RefusedInputCli, SelectLimitsAndLists) {
    const Refused cases[] = {
        {"select --margin 0", "--margin: the least capacity ratio must be positive"},
        {"select --margin -1", "--margin: the least capacity ratio must be positive"},
        {"select --airflow -10000", "--airflow -10000 is outside 0 .. 1000000 m3/h"},
        {"select --airflow 0", "--airflow 0 is outside 0 .. 1000000 m3/h"},
        {"select --rows ''", "--rows: give at least one value"},
        {"select --fin-pitch ''", "--fin-pitch: give at least one value"},
        {"select --circuits ''", "--circuits: give at least one value"},
        {"select --air-drop-max 0", "--air-drop-max: the limit must be positive"},
        {"select --vy-min 3 --vy-max 2", "--vy-min lies above --vy-max"},
        {"select --vw-min 2 --vw-max 1", "--vw-min lies above --vw-max"},
        {"select --tw1 1e30", "--tw1 1E+30 is outside -50 .. 100 °C"},
        // The bounds the selection window gives the same boxes.
        {"select --tw2 1e30", "--tw2 1E+30 is outside -50 .. 100 °C"},
        {"select --vy-min 1e30", "--vy-min 1E+30 is outside 0 .. 10 m/s"},
        {"select --vy-max -5", "--vy-max -5 is outside 0 .. 10 m/s (0 itself excluded)"},
        {"select --margin 1e30", "--margin 1E+30 is outside 0 .. 10 (0 itself excluded)"},
    };
    for (const Refused& c : cases)
        ExpectRefused(c);
}

// mix takes the site altitude as state and check do: at 1890 m the standard atmosphere gives
// 101325 · (1 − 2.25577e-5 · 1890)^5.2559 = 80586.9 Pa, taken as 80587.
TEST(RefusedInputCli, MixTakesTheAltitude) {
    const std::string states = "mix --t1 34 --rh1 65 --t2 26 --rh2 55 --ratio 30 --json";
    CliOutput byAltitude = RunCli(states + " --altitude 1890");
    CliOutput byPressure = RunCli(states + " --patm 80587");
    ASSERT_EQ(byAltitude.exitCode, 0) << byAltitude.err;
    EXPECT_EQ(nlohmann::json::parse(byAltitude.out), nlohmann::json::parse(byPressure.out));
    EXPECT_NE(byAltitude.out, RunCli(states).out); // sea level differs
    ExpectRefused({"mix --t1 34 --rh1 65 --t2 26 --rh2 55 --altitude 1890 --patm 80000",
                   "--altitude: give either --patm or --altitude, not both"});
    ExpectRefused(
        {"mix --t1 34 --rh1 65 --t2 26 --rh2 55 --altitude 12000", "--altitude: the altitude 12000 m"});
}

// The check options of a coil selected at a site altitude carry the altitude; check run with them
// gives the figures select listed (the pressure of the altitude, not the sea-level default).
TEST(RefusedInputCli, CoilsSelectedAtAnAltitudeRecheckTheSame) {
    CliOutput r = RunCli(
        "select --t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000 --tw1 7 --altitude 1890 "
        "--tw2 12 --json --top 3" +
        // Under the light workload one fin pitch, one circuit factor, widths up to 1600 mm.
        quelvane::testing::Workload<std::string>("", " --fin-pitch 2.6 --circuits 0.5 --width-max 1600"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto coils = nlohmann::json::parse(r.out)["coils"];
    ASSERT_EQ(coils.size(), 3u);
    for (const auto& coil : coils) {
        EXPECT_EQ(coil["options"]["altitude"], "1890");
        EXPECT_FALSE(coil["options"].contains("patm"));
        std::string args = "check --json";
        for (const auto& [name, value] : coil["options"].items())
            args += " --" + name + " '" + value.get<std::string>() + "'";
        CliOutput check = RunCli(args);
        ASSERT_EQ(check.exitCode, 0) << args << check.err;
        const auto v = nlohmann::json::parse(check.out)["values"];
        for (const char* key :
             {"face_velocity_m_s", "exchange_area_m2", "safety_factor", "capacity_kw",
              "water_leaving_temperature_c", "water_flow_t_h", "air_resistance_pa", "water_resistance_kpa"})
            EXPECT_EQ(v[key], coil[key]) << coil["label"] << " " << key;
    }
}
