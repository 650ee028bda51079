// The check of a heating coil: the capacity the duty needs (the air warmed to a wanted leaving dry
// bulb at unchanged moisture), the physical rating of the coil with hot water or steam, the safety
// factor between the two, the tube-side flow and the connection by velocity, and the frost review.
#pragma once

#include <string>
#include <vector>

#include "analysis/PipeSize.h"
#include "analysis/Review.h"
#include "physics/Heating.h"

namespace quelvane {

struct HeatingCheckResult {
    bool ok = false;
    // The input that cannot heat ("t2" for the wanted leaving temperature, else as the rating names
    // it) and the reason in both languages.
    std::string input, problem, problemZh;
    physics::HeatingRating rating;
    double required = 0;  // m_air·cp·(t2 − t1) of all coils, kW
    double delivered = 0; // the rating's capacity, kW
    double safety = 0;    // delivered / required
    // Tube side of all coils: hot water t/h and m³/h at its density at the inlet; steam: condensate
    // t/h (m³/h 0: the steam's own volume is not what a pipe is chosen by here).
    double flowTph = 0, flowM3h = 0;
    PipeBySpeed pipe; // hot water: one coil's connection by velocity; steam: none
    std::vector<Finding> findings;
};

// The air's dry mass flow (kg/s) and the heat (kW) to warm it from t1 to t2 at moisture d1 (g/kg),
// for airflow m³/h measured at the entering state and pressure patm (Pa).
double HeatingRequired(double airflow, double t1, double d1, double patm, double t2);

// Rates the coil and judges it against the wanted leaving dry bulb t2Wanted (°C). Not ok when the
// wanted temperature is not above the entering air's, or when the coil cannot be rated (the input
// named, e.g. "tw1" for water not warmer than the air, "steam-pressure" outside 0 .. 1.4 MPa).
HeatingCheckResult CheckHeating(const physics::HeatingInputs& in, double t2Wanted);

} // namespace quelvane
