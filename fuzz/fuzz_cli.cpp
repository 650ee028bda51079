// The command-line program in process, over argument lists built from its subcommands, its option
// names and the inputs users are known to type (or arbitrary bytes).
//
// The program's own main() is compiled into this target under another name, so the very same
// parsing, commands and error handling run. Holds for every input: no sanitizer report and no
// exception escapes; the exit code is 0, 2, 3 or 4 (--strict); bad usage (2) prints nothing on stdout
// and says why on stderr; a solved or reported run (0, 3) prints its results, and with --json each
// output line is one JSON object. Argument lists that name --batch, --case or --report are skipped:
// they read or write files.
#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "FuzzCheck.h"

int quelvane_cli_main(int argc, char** argv);

namespace {

const char* const kCommands[] = {"state", "check", "coil", "mix", "steam", "convert", "nosuch", ""};

const char* const kOptions[] = {"--json",
                                "--strict",
                                "--patm",
                                "--t",
                                "--ts",
                                "--i",
                                "--rh",
                                "--d",
                                "--t1",
                                "--ts1",
                                "--i1",
                                "--rh1",
                                "--d1",
                                "--rou1",
                                "--t2",
                                "--ts2",
                                "--i2",
                                "--rh2",
                                "--d2",
                                "--rou2",
                                "--width",
                                "--height",
                                "--qty",
                                "--rows",
                                "--fin-pitch",
                                "--fin-thickness",
                                "--circuits",
                                "--od",
                                "--wall",
                                "--tube-pitch",
                                "--row-pitch",
                                "--airflow",
                                "--tw1",
                                "--vw",
                                "--fresh",
                                "--total",
                                "--ratio",
                                "--pressure",
                                "--kcal",
                                "--kj",
                                "--help",
                                "--version",
                                "-h",
                                "--",
                                "-"};

const char* const kValues[] = {"",        " ",     "0",      "-0",      "--",    "1,5",  "1e39",    "-1e39",
                               "3.4e38",  "1e-45", "1e308",  "1e-400",  "abc",   "nan",  "inf",     "-1",
                               "32767.5", "40000", "0.0001", "9999999", "1.6",   "2.5",  "8",       "5",
                               "34",      "13",    "101325", "100",     "100.2", "45",   "57.9356", "1.4",
                               "1.5",     "-5",    "0.2",    "25",      "6000",  "\t7 ", "1.2.3",   "1e"};

// Runs the program with stdout and stderr captured through a memory file.
struct Captured {
    int code = -1;
    std::string out, err;
};

std::string Drain(int fd) {
    std::string text;
    ::lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    ::ftruncate(fd, 0);
    ::lseek(fd, 0, SEEK_SET);
    return text;
}

Captured Run(std::vector<std::string> args) {
    static const int outFd = ::memfd_create("quelvane-cli-out", 0);
    static const int errFd = ::memfd_create("quelvane-cli-err", 0);
    static const int savedOut = ::dup(1), savedErr = ::dup(2);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    Captured c;
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    try {
        c.code = quelvane_cli_main(static_cast<int>(args.size()), argv.data());
    } catch (const std::exception& e) {
        c.err = std::string("exception escaped: ") + e.what();
        c.code = -2;
    } catch (...) {
        c.err = "exception escaped";
        c.code = -2;
    }
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    c.out = Drain(outFd);
    c.err += Drain(errFd);
    return c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> args = {"quelvane-cli"};
    args.push_back(kCommands[in.ConsumeIntegralInRange<size_t>(0, std::size(kCommands) - 1)]);
    bool json = false;
    const int count = in.ConsumeIntegralInRange<int>(0, 12);
    for (int k = 0; k < count; ++k) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            args.push_back(in.ConsumeRandomLengthString(16));
            break;
        case 1:
            args.push_back(kValues[in.ConsumeIntegralInRange<size_t>(0, std::size(kValues) - 1)]);
            break;
        default: {
            std::string name = kOptions[in.ConsumeIntegralInRange<size_t>(0, std::size(kOptions) - 1)];
            json = json || name == "--json";
            if (name == "--json" || name == "--strict" || name == "--help" || name == "--version" ||
                name == "-h" || name == "--" || name == "-") {
                args.push_back(name);
            } else if (in.ConsumeBool()) {
                args.push_back(name + "=" +
                               kValues[in.ConsumeIntegralInRange<size_t>(0, std::size(kValues) - 1)]);
            } else {
                args.push_back(name);
                args.push_back(in.ConsumeBool()
                                   ? kValues[in.ConsumeIntegralInRange<size_t>(0, std::size(kValues) - 1)]
                                   : in.ConsumeRandomLengthString(16));
            }
        }
        }
    }
    std::string shown;
    for (size_t k = 1; k < args.size(); ++k) {
        if (args[k].find("batch") != std::string::npos || args[k].find("format") != std::string::npos ||
            args[k].find("--case") != std::string::npos || args[k].find("--report") != std::string::npos)
            return 0;
        shown += " " + Quoted(args[k]);
    }

    const Captured c = Run(args);
    FUZZ_CHECK(c.code == 0 || c.code == 2 || c.code == 3 || c.code == 4, "quelvane-cli%s: exit %d, stderr %s",
               shown.c_str(), c.code, Quoted(c.err).c_str());
    if (c.code == 2) {
        FUZZ_CHECK(c.out.empty(), "quelvane-cli%s: bad usage printed %s on stdout", shown.c_str(),
                   Quoted(c.out).c_str());
        FUZZ_CHECK(!c.err.empty(), "quelvane-cli%s: bad usage without a reason", shown.c_str());
        return 0;
    }
    FUZZ_CHECK(!c.out.empty(), "quelvane-cli%s: exit %d with nothing printed", shown.c_str(), c.code);
    if (c.code == 3 || c.code == 4)
        FUZZ_CHECK(!c.err.empty(), "quelvane-cli%s: a problem without a reason", shown.c_str());
    // Help and version texts are no JSON, whatever else was asked.
    const bool informational =
        c.out.find("Usage:") != std::string::npos || c.out.rfind("quelvane-cli ", 0) == 0;
    if (json && !informational) {
        std::istringstream lines(c.out);
        std::string line;
        while (std::getline(lines, line)) {
            const auto parsed = nlohmann::json::parse(line, nullptr, false);
            FUZZ_CHECK(!parsed.is_discarded() && parsed.is_object(),
                       "quelvane-cli%s: output line %s is not JSON", shown.c_str(), Quoted(line).c_str());
        }
    }
    return 0;
}
