#include "air/Steam.h"

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

bool SteamPressureInRange(double p) {
    return p >= kSteamMinPressure && p <= kSteamMaxPressure;
}

// Each term is its coefficient times p raised to the power; the sum runs left to right from the
// sixth-power term down.
double SteamSatTemperature(double p) {
    return -75.52 * std::pow(p, 6.0) + 396.19 * std::pow(p, 5.0) - 826.47 * std::pow(p, 4.0) +
           884.45 * std::pow(p, 3.0) - 542.17 * std::pow(p, 2.0) + 247.05 * p + 99.634;
}

double SteamLatentHeat(double p) {
    return 68.092 * std::pow(p, 6.0) - 328.41 * std::pow(p, 5.0) + 621.17 * std::pow(p, 4.0) -
           597.95 * std::pow(p, 3.0) + 334.04 * std::pow(p, 2.0) - 157.75 * p + 539.18;
}

SteamTexts SteamPropertyTexts(double p) {
    return {RoundStr(SteamSatTemperature(p), 0), RoundStr(SteamLatentHeat(p), 0)};
}

} // namespace quelvane
