/*
 * Turns a site altitude into atmospheric pressure by the standard-atmosphere power law, checks the
 * altitude's range, and formats the pressure for the pressure box.
 */
#include "air/Altitude.h"

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

double StandardAtmospherePressure(double z) {
    // Beyond about 44 330 m the base turns negative, and pow with this fractional exponent then
    // gives NaN.
    return 101325 * std::pow(1 - 2.25577e-5 * z, 5.2559);
}

std::optional<std::string> AltitudeProblem(double z) {
    if (std::isfinite(z) && z >= kAltitudeMin && z <= kAltitudeMax) return std::nullopt;
    return "the altitude " + DblStr(z) + " m is outside " + DblStr(kAltitudeMin) + " .. " +
           DblStr(kAltitudeMax) + " m, where the standard atmosphere's pressure relation holds";
}

std::string AltitudePressureText(double z) {
    return RoundStr(StandardAtmospherePressure(z), 0);
}

} // namespace quelvane
