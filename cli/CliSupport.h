// Shared pieces of the command-line program: option parsing into numbers, JSON number output and
// the exit codes.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "coil/CheckSequence.h"
#include "coil/Coil.h"
#include "analysis/Review.h"
#include "physics/Fluid.h"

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

// --fluid water|eg|pg and --glycol PCT (mass %) of every command that rates a coil. --glycol is
// required with a glycol and refused with water; a content outside 0 .. 60 % is refused.
struct FluidOptionTexts {
    std::string fluid = "water", glycol;
    CLI::Option* fluidOption = nullptr;
    CLI::Option* glycolOption = nullptr;
    bool Given() const;
};
void AddFluidOptions(CLI::App& cmd, FluidOptionTexts& texts);
// The fluid a fluid text and a glycol text name (nullptr: not given). Without a fluid the kind is
// base's; without a glycol text the content is base's where the kind is base's, and required
// otherwise; a glycol text with water must be 0. Returns the problem, led by the name of the input
// at fault (fluidName or glycolName), or nothing.
std::optional<std::string> ParseFluidTexts(const std::string* fluid, const std::string* glycol,
                                           const physics::Fluid& base, const std::string& fluidName,
                                           const std::string& glycolName, physics::Fluid& out);
// The panels' fluid as the options change it (a case's fluid is the base), and that fluid; the
// panels as they are when neither option is given. Throws UsageError.
physics::Fluid ApplyFluidOptions(const FluidOptionTexts& texts, MainPanelTexts& p);
// The fluid the options name; throws UsageError. Where --fluid is not given the fluid is base (a
// saved case's), so that --glycol alone changes the content of the case's glycol.
physics::Fluid OptFluid(const FluidOptionTexts& texts, const physics::Fluid& base = {});

// The plain output's two state panels and the coil's geometry boxes (check, check --mode heating);
// afterTitle names the second state.
void PrintStatesAndCoil(const MainPanelTexts& p, const char* afterTitle);

// {"fluid": "pg", "glycol_pct": 30} (glycol_pct 0 for water).
nlohmann::json FluidJson(const physics::Fluid& f);

// The atmospheric pressure of --patm (its text patm, patmGiven when the option was given), or of
// --altitude by the standard atmosphere, as the check takes it; both given is a usage error.
float PressureOption(const std::string& patm, bool patmGiven, const std::optional<std::string>& altitude);
// Adds --patm and --altitude to a command.
struct PressureOptions {
    std::string patm = "101325";
    std::optional<std::string> altitude;
    CLI::Option* patmOption = nullptr;
    void AddTo(CLI::App& cmd);
    float Pressure() const { return PressureOption(patm, patmOption && patmOption->count() > 0, altitude); }
};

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
void RegisterFluid(CLI::App& app, CommandResult& result);
#ifdef QUELVANE_HAVE_RENDER
void RegisterChart(CLI::App& app, CommandResult& result);
#endif

} // namespace quelvane::cli
