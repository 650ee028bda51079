// Runs the built command-line program and captures what it prints.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs the built command-line program through the shell, feeding stdinText from a temporary file.
// Its stdout is read through a pipe and its stderr through a second temporary file, and both land
// in a CliOutput. exitCode stays -1 when the shell cannot start or the program ends without
// exiting normally.
struct CliOutput {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// args are passed through the shell; the tests use fixed, quoted arguments only.
inline CliOutput RunCli(const std::string& args, const std::string& stdinText = "") {
    // The process id and a call counter keep temporary names apart across test processes and
    // successive calls.
    static int counter = 0;
    std::string base =
        "/tmp/quelvane_cli_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    std::string inFile = base + ".in", errFile = base + ".err";
    if (FILE* f = std::fopen(inFile.c_str(), "w")) {
        std::fputs(stdinText.c_str(), f);
        std::fclose(f);
    }
    // Only the program path is quoted, so the shell splits and expands args.
    std::string cmd = std::string("'") + QUELVANE_CLI_PATH + "' " + args + " <" + inFile + " 2>" + errFile;
    CliOutput r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
            r.err.append(buf.data(), n);
        std::fclose(f);
    }
    std::remove(inFile.c_str());
    std::remove(errFile.c_str());
    return r;
}
