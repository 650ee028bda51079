// Shared pieces of the command-line program: option parsing into numbers, JSON number output and
// the exit codes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "coil/Coil.h"
#include "analysis/Review.h"

namespace quelvane::cli {

// kExitStrict: --strict and a finding of level error (the figures are physically impossible).
enum ExitCode : int { kExitOk = 0, kExitUsage = 2, kExitProblem = 3, kExitStrict = 4 };

// A bad option value: reported as one line on stderr, exit code 2, nothing on stdout.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Whole-text conversions of an option's value; throw UsageError naming the option.
float OptSng(const std::string& option, const std::string& text);
double OptDbl(const std::string& option, const std::string& text);

// JSON numbers that read back to the same value: a single with 9 significant digits, a double
// with up to 17 (the shortest text that reads back).
nlohmann::json JsonSng(float x);
nlohmann::json JsonDbl(double x);

// "completed", "stopped" or "failed", as the JSON outputs name a check's outcome.
const char* OutcomeName(CheckOutcome o);

// Every subcommand sets the exit code through this value once it has run.
struct CommandResult {
    int exitCode = kExitOk;
};

// Findings as a JSON array of {code, level, en, zh}; as the closing lines of a plain sheet.
nlohmann::json FindingsJson(const std::vector<Finding>& findings);
void PrintFindings(const std::vector<Finding>& findings);
// --strict: an error-level finding turns a completed check into exit code 4 (and says so on stderr).
void ApplyStrict(bool strict, const std::vector<Finding>& findings, CommandResult& result);

void RegisterState(CLI::App& app, CommandResult& result);
void RegisterCoil(CLI::App& app, CommandResult& result);
void RegisterCheck(CLI::App& app, CommandResult& result);
void RegisterRate(CLI::App& app, CommandResult& result);
void RegisterMix(CLI::App& app, CommandResult& result);
void RegisterSteam(CLI::App& app, CommandResult& result);
void RegisterConvert(CLI::App& app, CommandResult& result);
void RegisterSelect(CLI::App& app, CommandResult& result);
#ifdef QUELVANE_HAVE_RENDER
void RegisterChart(CLI::App& app, CommandResult& result);
#endif

} // namespace quelvane::cli
