/*
 * Repeats the state solver's saturation, enthalpy and moisture relations for callers outside
 * AirState. MoistureAt narrows the temperature to single precision as the solver does before
 * calling SatPressure. BeyondSaturation measures a moisture content against MoistureAt at full
 * humidity.
 */
#include "air/Saturation.h"

#include "air/AirState.h"
#include "numbers/Guarded.h"
#include "numbers/NumText.h"

namespace quelvane {

std::optional<double> MoistureAt(double t, double phi, double patm) {
    // The solver evaluates the saturation formula at single-precision °C and kelvin values.
    auto x = ToSng(t);
    if (!x) return std::nullopt;
    auto T = ToSng(double(*x) + 273.15);
    if (!T) return std::nullopt;
    auto ps = SatPressure(*x, *T);
    if (!ps) return std::nullopt;
    StepGuard g;
    double pv = phi * *ps;
    double d = g.Div(621.98 * pv, patm - pv);
    // When the vapour pressure reaches or exceeds patm, the divisor is not positive and the
    // quotient has no physical value, so nothing is returned.
    if (!g.Ok() || !(patm - pv > 0)) return std::nullopt;
    return d;
}

double EnthalpyOf(double t, double d) {
    return 1.01 * t + 0.001 * d * (2501 + 1.84 * t);
}

std::optional<double> MoistureOfEnthalpy(double t, double i) {
    StepGuard g;
    // A divisor of zero occurs at t ≈ −1359 °C.
    double d = g.Div(1000 * (i - 1.01 * t), 2501 + 1.84 * t);
    if (!g.Ok()) return std::nullopt;
    return d;
}

std::optional<double> BeyondSaturation(double t, double d, double patm) {
    auto ds = MoistureAt(t, 1.0, patm);
    if (!ds) return std::nullopt;
    return d - *ds;
}

} // namespace quelvane
