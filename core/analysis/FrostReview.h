// Frost on heating coils that preheat air at or below 0 °C: where the water of a hot-water coil can
// freeze in its coldest tubes, and where a steam coil can hold back condensate at low load.
#pragma once

#include <vector>

#include "analysis/Review.h"
#include "physics/Heating.h"

namespace quelvane {

// The margins the findings use, K: a tube wall within kFrostWallMargin of the fluid's freezing
// point, or leaving water within kFrostWaterMargin of it, at full flow.
constexpr double kFrostWallMargin = 2.0;
constexpr double kFrostWaterMargin = 5.0;

// Findings for a rated heating coil (in as rated, r its rating; nothing unless r.ok and the entering
// air is at or below 0 °C):
//  - warning "frost-risk" (hot water): the coldest inner tube wall lies within 2 K of the fluid's
//    freezing point or the leaving water within 5 K of it, at the rated flow;
//  - note "frost-part-load" (hot water whose freezing point lies above the entering air): at full
//    flow the water is safe, but a throttled valve or a stopped pump lets it freeze;
//  - warning "frost-steam" (steam): condensate held in the coil at low load or on a vacuum freezes.
// Each names what to change.
std::vector<Finding> ReviewFrost(const physics::HeatingInputs& in, const physics::HeatingRating& r);

} // namespace quelvane
