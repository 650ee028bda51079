// The physical rating on the 焓湿图: the air's path row by row and its leaving state "2p".
#pragma once

#include "analysis/ChartGeometry.h"
#include "DesignVars.h"
#include "physics/PhysicalRating.h"

namespace quelvane {

// Adds to a chart of a completed check (dv as the check left it) the rating's row-by-row path from
// the entering state (t1, d1) and the mark "2p" at its leaving state. Nothing when the coil could
// not be rated.
void AddPhysicalRating(ChartScene& scene, const DesignVars& dv, const physics::PhysicalRating& rating);

} // namespace quelvane
