/*
 * Converts enthalpies between kcal and kJ, and gives no value when the result is not finite.
 */
#include "air/EnthalpyConvert.h"

#include <cmath>

namespace quelvane {

std::optional<double> KcalToKj(double kcal) {
    double kj = kKjPerKcal * kcal;
    if (!std::isfinite(kj)) return std::nullopt;
    return kj;
}

std::optional<double> KjToKcal(double kj) {
    double kcal = kj / kKjPerKcal;
    if (!std::isfinite(kcal)) return std::nullopt;
    return kcal;
}

} // namespace quelvane
