// The process analysis of a completed check as the command line writes it: the same keys in
// check --json ("analysis"), in the batch's columns and in the plain output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/Process.h"

namespace quelvane::cli {

// One figure: its key (with its unit) and value, empty where the figure has none.
struct AnalysisField {
    const char* key;
    std::optional<float> value;
};

// The figures in output order; adp_note, the reason for a missing apparatus dew point, comes last.
std::vector<AnalysisField> AnalysisFields(const ProcessAnalysis& a);
// The keys of AnalysisFields and then "adp_note": the batch's column names.
const std::vector<std::string>& AnalysisKeys();
// The reason for a missing apparatus dew point, "" when there is one.
std::string AdpNote(const ProcessAnalysis& a);

// Adds "adp_c": 10.2, …, "adp_note": null to the object j: figures as JSON numbers (null where
// none).
void AddAnalysisJson(nlohmann::ordered_json& j, const ProcessAnalysis& a);

// The plain output's section "Process analysis".
void PrintAnalysis(const ProcessAnalysis& a);

} // namespace quelvane::cli
