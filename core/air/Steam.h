// Saturated steam from its gauge pressure: saturation temperature and latent heat of
// vaporisation by two sixth-degree polynomials fitted for 0 to 1.4 MPa gauge.
#pragma once

#include <string>

namespace quelvane {

// Pressure range (MPa gauge) the polynomials serve.
constexpr double kSteamMinPressure = 0.0;
constexpr double kSteamMaxPressure = 1.4;

// False above 1.4 MPa, below zero, or not a number: the polynomials give unpredictable results
// there.
bool SteamPressureInRange(double p);

// Saturation temperature, °C, from the gauge pressure p in MPa.
double SteamSatTemperature(double p);
// Latent heat of vaporisation, kcal/kg, from the gauge pressure p in MPa.
double SteamLatentHeat(double p);

// Both as shown: rounded to a whole number, ties to even, without decimals.
struct SteamTexts {
    std::string temperature, latentHeat;
};
SteamTexts SteamPropertyTexts(double p);

} // namespace quelvane
