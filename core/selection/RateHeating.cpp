// Rating one heating coil of the family: the main window's heating check run on the duty's panels
// with the coil's panel texts and the hot water's velocity, so that a coil offered here gives the
// same figures when its texts are checked in the window or by `check --mode heating`.
#include <algorithm>
#include <cmath>

#include "numbers/NumText.h"
#include "selection/SelectionParts.h"

namespace quelvane::selection {

namespace {
// Largest velocity step, 0.01 m/s: 100 m/s, far beyond any tube.
constexpr double kStepLimit = 10000;
} // namespace

std::optional<double> HeatingVelocity(const Duty& duty, const DesignVars& g) {
    const HeatingSettings& s = duty.heat;
    if (s.source == physics::HeatSource::Steam) return std::nullopt;
    if (s.waterBy == HeatingWaterBy::Velocity) return s.waterValue;
    const int qty = std::max(1, int(g.Qty));
    double mass = 0; // one coil, kg/s
    if (s.waterBy == HeatingWaterBy::Flow) {
        mass = s.waterValue / 3.6 / qty;
    } else {
        const double drop =
            s.waterBy == HeatingWaterBy::LeavingTemperature ? duty.tw1 - s.waterValue : s.waterValue;
        if (!(drop > 0)) return std::nullopt;
        const double cp = physics::HeatingFluidAt(duty.side.fluid, duty.tw1 - drop / 2).cp;
        mass = duty.required * 1000 / (cp * drop) / qty;
    }
    const double rho = physics::HeatingFluidAt(duty.side.fluid, duty.tw1).density;
    const double v = mass / (rho * double(g.Fw) / 1e6);
    if (!std::isfinite(v) || !(v > 0) || v * 100 > kStepLimit) return std::nullopt;
    return std::max(1.0, std::round(v * 100)) / 100;
}

HeatingRun CheckHeatingCoil(const Duty& duty, const CoilChoice& coil, std::optional<double> vw) {
    MainPanelTexts p = duty.panels;
    p.coil = CoilPanelOf(coil);
    HeatingSettings s = duty.heat;
    if (vw) {
        p.vw = DblStr(*vw);
        s.waterBy = HeatingWaterBy::Velocity;
    }
    DesignVars dv = duty.base;
    SequenceHooks hooks; // a coil that cannot heat is judged, not told
    return RunHeatingCheck(dv, p, s, hooks);
}

} // namespace quelvane::selection
