// The duty's requirements and the design basis of a check, as options of `check` (the names
// `select` takes) and as columns of a batch: --basis, --capacity-margin, --air-drop-max,
// --water-drop-max, --vy-max, --casing-width, --casing-height, and the water side --tw2,
// --water-rise, --water-flow (each solved for the tube velocity, as the selection solves it).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "documents/CaseFile.h"
#include "selection/Selection.h"
#include "verdict/CheckVerdict.h"

namespace quelvane::cli {

// Option names without dashes, in option order; also the batch's column names.
const std::vector<const char*>& RequirementInputNames();
bool IsRequirementInput(const std::string& name);

struct CheckRequirements {
    DesignBasis basis = DesignBasis::Physical;
    RequirementLimits limits;
    RequirementTexts texts;         // the limits as given (for the case and the sheet)
    std::optional<WaterSpec> water; // --tw2, --water-rise or --water-flow
};

// The requirements from the given values (name → text, empty texts not given) over a case's (its
// requirements and basis are the defaults). Returns the problem, led by "--name: " when
// optionStyle, by the column name otherwise.
std::optional<std::string> ReadRequirements(const std::map<std::string, std::string>& given,
                                            const DesignCase& base, bool optionStyle, CheckRequirements& out);

struct RequirementOptions {
    std::map<std::string, std::string> values;
    std::map<std::string, CLI::Option*> options;
    void AddTo(CLI::App& cmd);
    std::map<std::string, std::string> Given() const;
};

// Puts the tube velocity that gives the water side on the basis into p.vw (a check of the panels as
// they are gives the coil and the duty's capacity first). `vwGiven` refuses a velocity beside a
// water side. Returns the problem or nothing.
std::optional<std::string> ApplyWaterSide(const CheckRequirements& req, bool vwGiven, MainPanelTexts& p,
                                          bool optionStyle);

// check --json's "verdict": {basis, pass, line, requirements: [{name, required, value, unit, pass}],
// cross_check}; null when the check could not be judged (then "verdict_problem" says why).
nlohmann::json VerdictJson(const CheckAssessment& a);
// The verdict as plain text lines.
void PrintVerdict(const CheckAssessment& a);

} // namespace quelvane::cli
