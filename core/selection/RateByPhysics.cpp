// Rating one candidate physically: the water flow the water side gives (the duty's capacity over
// cp·ΔT, or the flow or velocity as given) passed through the coil at the nearest 0.01 m/s tube
// velocity (the text `check --vw` takes), the check of that coil, and the physical wet-coil rating
// of the check's coil and water, each of Qty coils with its share of air and water.
#include <algorithm>
#include <cmath>
#include <limits>

#include "coil/Coil.h"
#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

namespace {
// Largest velocity step, 0.01 m/s: 100 m/s, far beyond any tube.
constexpr double kStepLimit = 10000;
// The settled velocity found within this share of a step of the midpoint between two steps: both
// are rated. The search's velocity lies within a few hundredths of a step of the rating's own (its
// property temperatures are the inlet's and the asked leaving temperature's mean, the rating's
// those of its first solution), less where the water runs turbulent (the tube coefficient then
// moves slowly with the viscosity): over the office duty's 69,533 settled coils of three tube
// families the nearer step was the other one 73 times, 22 of them turbulent (tube Reynolds number
// from 10,000) all within 0.0033 of a step of the midpoint, the 51 others within 0.028.
constexpr double kMidpointBand = 0.1, kMidpointBandTurbulent = 0.02;
} // namespace

std::optional<double> PhysicalVelocity(const DesignVars& geometry, const WaterSpec& w,
                                       const physics::Fluid& fluid) {
    auto v = ExactVelocity(geometry, w);
    const bool fromRise = w.kind == WaterSide::LeavingTemperature || w.kind == WaterSide::TemperatureRise;
    if (v && fromRise && fluid.kind != physics::FluidKind::Water) {
        // ExactVelocity carries Q / (4.186·ΔT) at 1000 kg/m³; the fluid's own flow for the same
        // duty is Q / (cp·ΔT) at its density.
        const double rise = w.kind == WaterSide::TemperatureRise ? w.value : w.value - double(geometry.Tw1);
        const double mean = double(geometry.Tw1) + rise / 2;
        const double mass = physics::FluidMassFlow(fluid, double(geometry.Q) * 1000, rise, mean);
        *v *= mass / (double(geometry.Q) / (4.186 * rise)) /
              (physics::PropertiesAt(fluid, mean).density / 1000);
    }
    if (!v) return std::nullopt;
    if (w.kind == WaterSide::Velocity) return v;
    if (*v * 100 > kStepLimit) return std::nullopt;
    const double k = std::max(1.0, std::round(*v * 100));
    return k / 100;
}

PhysicalTrial RateAt(const DesignVars& geometry, double vw, const TubeSide& side) {
    PhysicalTrial t{CheckAt(geometry, vw), {}};
    if (!t.check.ok && RowCountServed(geometry.Row)) {
        t.rating.problem = "the check did not complete";
        return t;
    }
    if (!t.check.ok) {
        // No method for this row count: the geometry, the duty's states and the water at vw are
        // what the rating reads (the check stopped before its flow, as the window's check does).
        t.check.dv = geometry;
        if (!StoreSng(t.check.dv.Vw, vw)) {
            t.rating.problem = "the water velocity is beyond the single-precision range";
            return t;
        }
    }
    t.rating = physics::RateCoil(
        physics::InputsFromCheck(t.check.dv, side.fluid, side.foulingWater, side.foulingAir));
    return t;
}

std::optional<double> AskedLeaving(const DesignVars& geometry, const WaterSpec& w) {
    if (w.kind == WaterSide::LeavingTemperature) return w.value;
    if (w.kind == WaterSide::TemperatureRise) return double(geometry.Tw1) + w.value;
    return std::nullopt;
}

Settled SettledVelocity(const DesignVars& geometry, double asked, const TubeSide& side, double v0,
                        double least, double most, double first, double slope) {
    DesignVars dv = geometry;
    if (!StoreSng(dv.Vw, v0) || !(dv.Vw > 0)) return {};
    physics::RatingInputs in = physics::InputsFromCheck(dv, side.fluid, side.foulingWater, side.foulingAir);
    // The rating's fluid is proportional to the velocity (InputsFromCheck).
    const double perVelocity = in.waterMass / double(dv.Vw);
    if (first > 0) in.waterMass = first * perVelocity;
    const physics::LeavingFlow flow =
        physics::WaterMassForLeaving(in, asked, least * perVelocity, most * perVelocity, slope);
    return {flow.found, flow.waterMass / perVelocity, flow.slope};
}

PhysicalTrial RateSettled(const DesignVars& geometry, double asked, const TubeSide& side, double exact) {
    const double k = exact * 100;
    const double below = std::max(1.0, std::floor(k));
    // Away from the midpoint between two steps the nearer step leaves its fluid nearer the asked
    // (the leaving temperature falls smoothly with the flow, its curvature over a step a millionth
    // of the step's change): that step alone is rated. Near it both are, and the nearer taken.
    const double nearest = std::max(1.0, std::round(k));
    if (k < 1 || k > kStepLimit) return RateAt(geometry, nearest / 100, side);
    PhysicalTrial first = RateAt(geometry, nearest / 100, side);
    const bool turbulent = first.rating.ok && first.rating.waterRe >= 1e4;
    if (std::fabs(k - (below + 0.5)) > (turbulent ? kMidpointBandTurbulent : kMidpointBand)) return first;
    PhysicalTrial second = RateAt(geometry, (nearest == below ? below + 1 : below) / 100, side);
    PhysicalTrial& lower = nearest == below ? first : second;
    PhysicalTrial& upper = nearest == below ? second : first;
    if (!upper.rating.ok) return lower;
    if (!lower.rating.ok) return upper;
    return std::fabs(upper.rating.tw2 - asked) < std::fabs(lower.rating.tw2 - asked) ? upper : lower;
}

double MissShare(const RequirementCheck& r, double t1) {
    if (r.pass) return 0;
    if (!std::isfinite(r.value)) return std::numeric_limits<double>::infinity();
    // The leaving dry bulb of the duty's range |t1 − t2| (a cooling coil leaves at most t2, a
    // heating coil at least t2).
    if (r.name == "leaving-dry-bulb")
        return std::fabs(r.value - r.required) / std::max(1.0, std::fabs(t1 - r.required));
    if (r.name == "leaving-moisture") return (r.value - r.required) / std::max(1.0, r.required);
    const double scale = std::max(std::fabs(r.required), 1e-9);
    return r.atLeast ? (r.required - r.value) / scale : (r.value - r.required) / scale;
}

DutyMiss MissesDuty(const Verdict& v, double t1) {
    DutyMiss m;
    for (const auto& r : v.requirements) {
        if (r.name == "capacity") m.capacity = MissShare(r, t1);
        if (r.name == "leaving-dry-bulb") m.dryBulb = MissShare(r, t1);
        if (r.name == "leaving-moisture") m.moisture = MissShare(r, t1);
    }
    return m;
}

} // namespace quelvane::selection
