// Findings that hold the check's figures against the physical rating of the same coil.
#pragma once

#include <vector>

#include "analysis/Review.h"
#include "physics/PhysicalRating.h"

namespace quelvane {

// Appends to `out`, for a completed check (dv and r as the check left them) and the physical
// rating of its coil:
//  - warning "physical-short": the safety factor says the coil suffices (≥ 1) but the physical
//    rating leaves the air more than 0.5 K warmer or 0.3 g/kg wetter than the duty's leaving state;
//  - warning "basis-disagree" in place of the check's "safety-below-1": the safety factor is below 1
//    but the physical rating meets the duty (leaving air within 0.1 K and 0.05 g/kg, capacity
//    reached); it states both and that the selection goes by the physical rating;
//  - note "physical-oversized": the physical capacity exceeds the required Q by more than 20 %;
//  - note "physical-range": a correlation of the rating is used outside its data range.
// Nothing when the coil could not be rated.
void AddPhysicalFindings(const DesignVars& dv, const CheckResult& r, const physics::PhysicalRating& rating,
                         std::vector<Finding>& out);

} // namespace quelvane
