// Enthalpy conversion between kilocalories and kilojoules with the fixed factor 4.18 kJ per kcal.
#pragma once

#include <optional>

namespace quelvane {

constexpr double kKjPerKcal = 4.18;

// 4.18 × x in double precision. Empty when the product is not finite (x beyond about 4.3e307).
std::optional<double> KcalToKj(double kcal);
// x ÷ 4.18 in double precision. Empty when x is not finite.
std::optional<double> KjToKcal(double kj);

} // namespace quelvane
