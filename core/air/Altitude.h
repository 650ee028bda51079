// Site altitude to atmospheric pressure by the standard atmosphere.
#pragma once

#include <optional>
#include <string>

namespace quelvane {

// Altitudes the relation below serves, m: the troposphere of the standard atmosphere, from
// below sea level (the lowest row of the handbook's table) to its top at 11 000 m.
inline constexpr double kAltitudeMin = -500;
inline constexpr double kAltitudeMax = 11000;

// Atmospheric pressure at altitude z (m above sea level), Pa:
//   p = 101325 · (1 − 2.25577·10⁻⁵ · z)^5.2559
// ASHRAE Handbook — Fundamentals (2017, SI), chapter 1 "Psychrometrics", equation (3), the U.S.
// Standard Atmosphere 1976 in the troposphere; its Table 1 lists the pressures from −500 m to
// 10 000 m that this relation gives (89.875 kPa at 1000 m). Valid for kAltitudeMin .. kAltitudeMax.
double StandardAtmospherePressure(double z);

// An altitude outside kAltitudeMin .. kAltitudeMax (or not finite), described in English; nothing
// when the relation serves it.
std::optional<std::string> AltitudeProblem(double z);

// The pressure at altitude z as the pressure box takes it: whole pascals ("80587" for 1890 m).
std::string AltitudePressureText(double z);

} // namespace quelvane
