/*
 * Mixes fresh and return air by the fresh-air fraction, and splits a total air flow into fresh and
 * return parts for the air-flow panel. Ratio texts are percentages read with NumVal. Mixed values
 * are formed in double and narrowed by StoreSng, and any one that does not fit discards the whole
 * mix.
 */
#include "air/Mixing.h"

#include <cmath>

#include "numbers/NumText.h"

namespace quelvane {

std::optional<float> FreshAirFraction(std::string_view ratioText) {
    // A ratio text of "30" gives 0.3.
    return ToSng(NumVal(ratioText) / 100);
}

std::optional<MixedState> MixStates(float t1, float i1, float d1, float t2, float i2, float d2, float a) {
    // Widened once; 1 − a is formed in double precision from the single fraction.
    const double fa = a;
    const double fr = 1 - fa;
    MixedState m;
    if (!StoreSng(m.d3, static_cast<double>(d1) * fa + static_cast<double>(d2) * fr)) return std::nullopt;
    if (!StoreSng(m.i3, static_cast<double>(i1) * fa + static_cast<double>(i2) * fr)) return std::nullopt;
    if (!StoreSng(m.t3, static_cast<double>(t1) * fa + static_cast<double>(t2) * fr)) return std::nullopt;
    return m;
}

MixedTexts MixedStateTexts(const MixedState& m) {
    return {SngStr(m.t3), SngStr(m.i3), RoundStr(m.d3, 1)};
}

double ReturnAirFlow(double total, double fresh) {
    return total - fresh;
}

double FreshAirFromReturn(double total, double ret) {
    return total - ret;
}

std::optional<double> FreshAirRatioPercent(double fresh, double total) {
    // A zero total would otherwise give an infinite ratio, or NaN for 0 ÷ 0.
    if (total == 0.0) return std::nullopt;
    double r = fresh / total;
    if (!std::isfinite(r)) return std::nullopt;
    // A quotient near the double limit overflows when it is turned into percent.
    const double percent = RoundDbl(r, 2) * 100;
    if (!std::isfinite(percent)) return std::nullopt;
    return percent;
}

double FreshAirFromRatio(double total, std::string_view ratioText) {
    // An empty ratio falls back to 15 percent fresh air, so 10000 m³/h gives 1500.
    if (ratioText.empty()) return total * 0.15;
    return total * NumVal(ratioText) / 100;
}

} // namespace quelvane
