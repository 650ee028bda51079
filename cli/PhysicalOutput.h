// The physical rating of a completed check as the command line writes it: the same keys in
// check --json and coil --json ("physical"), in the batch's physical_ columns and in the plain
// output.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "physics/PhysicalRating.h"

namespace quelvane::cli {

// One figure: its key (with its unit) and value, rounded to the decimals it is shown with; empty
// where there is no rating.
struct PhysicalField {
    const char* key;
    std::optional<double> value;
};

// The figures in output order; "notes" comes after them.
std::vector<PhysicalField> PhysicalFields(const physics::PhysicalRating& r);
// The keys of PhysicalFields and then "notes".
const std::vector<std::string>& PhysicalKeys();
// The notes of a rating in English, or why there is none; joined by "; " for a cell.
std::vector<std::string> PhysicalNotes(const physics::PhysicalRating& r);

// {"t2_c": 13.03, …, "notes": [...]}: null figures and no notes when r is null (the check did not
// complete), null figures and the reason in notes when the coil could not be rated.
nlohmann::ordered_json PhysicalJson(const physics::PhysicalRating* r);

// The plain output's section "Physical rating".
void PrintPhysical(const physics::PhysicalRating& r);

} // namespace quelvane::cli
