// Saturated moist air by the state solver's own relations: moisture content at a given relative
// humidity, enthalpy, and the test whether a state lies beyond saturation.
#pragma once

#include <optional>

namespace quelvane {

// Moisture content of air at dry bulb t (°C) and relative humidity phi (0..1) at pressure patm
// (Pa), g/kg dry air: 621.98·φ·ps/(patm − φ·ps) with ps = SatPressure(t). Empty when it has no
// value (pressure not above the vapour pressure).
std::optional<double> MoistureAt(double t, double phi, double patm);
// Enthalpy of the state solver, kJ/kg dry air: 1.01·t + 0.001·d·(2501 + 1.84·t).
double EnthalpyOf(double t, double d);
// Moisture content implied by dry bulb t and enthalpy i, the enthalpy formula solved for d:
// d = 1000·(i − 1.01·t)/(2501 + 1.84·t), g/kg. Empty where the divisor is 0.
std::optional<double> MoistureOfEnthalpy(double t, double i);

// The panels show moisture contents to 0.001 g/kg. A state whose moisture content lies within one
// unit of that last digit of saturation is saturated air as shown (the rounding of a saturated
// state's text can carry it up to half a unit beyond); further beyond, the air cannot exist.
constexpr double kSaturationSlack = 0.001; // g/kg

// How far moisture content d (g/kg) lies beyond saturation at dry bulb t and pressure patm:
// d − d_sat(t), positive beyond saturation. Empty where saturation has no value.
std::optional<double> BeyondSaturation(double t, double d, double patm);

} // namespace quelvane
