// Rating one candidate by the check's method: the tube velocity that gives the asked water side,
// and the check at that velocity.
#include <cmath>

#include "coil/Coil.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane {
namespace selection {

namespace {

// Largest velocity step tried, 0.01 m/s: 100 m/s, far beyond any tube.
constexpr double kStepLimit = 10000;

double Miss(const Trial& t, const WaterSpec& w) {
    switch (w.kind) {
    case WaterSide::Flow:
        return std::fabs(double(t.dv.W) * 3.6 - w.value);
    case WaterSide::TemperatureRise:
        return std::fabs(double(t.dv.Tw2) - (double(t.dv.Tw1) + w.value));
    default:
        return std::fabs(double(t.dv.Tw2) - w.value);
    }
}

} // namespace

Trial CheckAt(const DesignVars& geometry, double vw) {
    Trial t{geometry, {}, false, vw};
    if (!StoreSng(t.dv.Vw, vw)) return t;
    t.r = BLQ_Check(t.dv);
    t.ok = t.r.outcome == CheckOutcome::Completed;
    return t;
}

std::optional<double> ExactVelocity(const DesignVars& dv, const WaterSpec& w) {
    double W = 0; // kg/s of all coils
    switch (w.kind) {
    case WaterSide::Velocity:
        return w.value > 0 ? std::optional<double>(w.value) : std::nullopt;
    case WaterSide::Flow:
        W = w.value / 3.6;
        break;
    case WaterSide::LeavingTemperature:
    case WaterSide::TemperatureRise: {
        const double rise = w.kind == WaterSide::TemperatureRise ? w.value : w.value - double(dv.Tw1);
        // No rise (or a fall) is met by no flow; the divisor is tested, not its quotient.
        if (!(rise > 0)) return std::nullopt;
        W = double(dv.Q) / (4.186 * rise);
        break;
    }
    }
    // W = Vw · Fw · Qty / 10⁶ m² · 1000 kg/m³.
    const double area = double(dv.Fw) * dv.Qty;
    if (!(area > 0)) return std::nullopt;
    const double v = W * 1000 / area;
    if (!std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

std::optional<Trial> SolveAndCheck(const DesignVars& geometry, const WaterSpec& w) {
    auto v = ExactVelocity(geometry, w);
    if (!v) return std::nullopt;
    if (w.kind == WaterSide::Velocity) return CheckAt(geometry, *v);
    if (*v * 100 > kStepLimit) return std::nullopt;
    const double lo = std::floor(*v * 100);
    std::optional<Trial> best;
    double bestMiss = 0;
    for (double k : {lo, lo + 1}) {
        if (k < 1) continue;
        Trial t = CheckAt(geometry, k / 100);
        if (!t.ok) continue;
        const double m = Miss(t, w);
        if (!best || m < bestMiss) {
            best = std::move(t);
            bestMiss = m;
        }
    }
    return best;
}

} // namespace selection

std::optional<double> SolveWaterVelocity(const DesignVars& dv, const WaterSpec& water) {
    auto t = selection::SolveAndCheck(dv, water);
    if (!t) return std::nullopt;
    return t->vw;
}

std::optional<double> WaterVelocityOnBasis(const DesignVars& dv, const WaterSpec& water,
                                           const physics::Fluid& fluid, SelectionBasis basis) {
    if (basis == SelectionBasis::Method) return SolveWaterVelocity(dv, water);
    return selection::PhysicalVelocity(dv, water, fluid);
}

} // namespace quelvane
