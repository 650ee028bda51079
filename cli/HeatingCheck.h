// --mode heating of the check and rate commands: a hot-water or steam heating coil through the same
// heating sequence as the main window's 加热 mode.
#pragma once

#include <map>
#include <string>

#include <CLI/CLI.hpp>

#include "CaseReport.h"
#include "CliSupport.h"

namespace quelvane::cli {

struct HeatingOptionTexts {
    std::string mode = "cooling";
    std::string steamPressure, waterDrop;
    CLI::Option* modeOption = nullptr;
    CLI::Option* steamOption = nullptr;
    CLI::Option* dropOption = nullptr;
    bool Heating() const { return mode == "heating"; }
};

// --mode cooling|heating and --steam-pressure; with waterSide also --water-drop (the hot water's
// temperature drop; the check's --tw2 and --water-flow serve heating as they are).
void AddHeatingOptions(CLI::App& cmd, HeatingOptionTexts& t, bool waterSide);

// True when the heating options are to be run instead of the cooling check: --mode heating, or a
// design case saved in the heating mode (caseHeating) without --mode. Throws UsageError for
// heating-only options given in cooling mode, and for heating with --batch (conflicts named).
bool HeatingChosen(const HeatingOptionTexts& t, bool batch, bool caseHeating = false);

// check --mode heating: the inputs given (option names without dashes), the requirement options given
// (--tw2 and --water-flow are the hot water's leaving temperature and flow of all coils in t/h; the
// limits and the capacity margin judge the verdict; --water-rise and --basis method are refused),
// the fluid, --json, --strict.
// With --case the case's panels, heat source, steam pressure and requirements are the starting
// point (the options over them); with --report the heating sheet is written.
void RunHeatingCheckCommand(const HeatingOptionTexts& t, const std::map<std::string, std::string>& given,
                            const std::map<std::string, std::string>& requirements,
                            const FluidOptionTexts& fluid, bool json, bool strict, CommandResult& result,
                            const CaseReportOptions& caseReport = {});

// rate --mode heating: what the coil gives with hot water (--tw1, --vw or a water flow of all coils in
// t/h: waterFlow, empty when not given) or steam, without a wanted leaving temperature.
void RunHeatingRateCommand(const HeatingOptionTexts& t, const std::map<std::string, std::string>& given,
                           const FluidOptionTexts& fluid, const std::string* waterFlow, bool json,
                           CommandResult& result);

} // namespace quelvane::cli
