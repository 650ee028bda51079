// Rating one candidate physically: the water flow the water side gives (the duty's capacity over
// cp·ΔT, or the flow or velocity as given) passed through the coil at the nearest 0.01 m/s tube
// velocity (the text `check --vw` takes), the check of that coil, and the physical wet-coil rating
// of the check's coil and water, each of Qty coils with its share of air and water.
#include <algorithm>
#include <cmath>

#include "selection/SelectionParts.h"

namespace quelvane::selection {

namespace {
// Largest velocity step, 0.01 m/s: 100 m/s, far beyond any tube.
constexpr double kStepLimit = 10000;
} // namespace

std::optional<double> PhysicalVelocity(const DesignVars& geometry, const WaterSpec& w) {
    const auto v = ExactVelocity(geometry, w);
    if (!v) return std::nullopt;
    if (w.kind == WaterSide::Velocity) return v;
    if (*v * 100 > kStepLimit) return std::nullopt;
    const double k = std::max(1.0, std::round(*v * 100));
    return k / 100;
}

PhysicalTrial RateAt(const DesignVars& geometry, double vw) {
    PhysicalTrial t{CheckAt(geometry, vw), {}};
    if (!t.check.ok) {
        t.rating.problem = "the check did not complete";
        return t;
    }
    t.rating = physics::RateCoil(physics::InputsFromCheck(t.check.dv));
    return t;
}

DutyMiss MissesDuty(const physics::PhysicalRating& p, double required, double margin, double t2, double d2,
                    double t1) {
    DutyMiss m;
    const double need = required * margin;
    if (p.qTotal < need && need > 0) m.capacity = (need - p.qTotal) / need;
    // The leaving-air misses as shares of the duty's cooling range and of its leaving moisture
    // (only to order the reasons why nothing fits; the limits themselves are absolute).
    const double tLimit = t2 + kLeavingDryBulbTolerance;
    if (p.t2 > tLimit) m.dryBulb = (p.t2 - tLimit) / std::max(1.0, t1 - t2);
    const double dLimit = d2 + kLeavingMoistureTolerance;
    if (p.d2 > dLimit) m.moisture = (p.d2 - dLimit) / std::max(1.0, d2);
    return m;
}

} // namespace quelvane::selection
