// Mixing of two air streams (fresh air, state 1, and return air, state 2) by the fresh-air ratio,
// as the mixing window computes it, and the air-flow panel's split of a total air flow.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelvane {

// The fresh-air fraction a from the ratio text (percent): NumVal of the text divided by 100,
// stored as a single. Empty when the quotient does not fit a single (a text such as "1e400").
std::optional<float> FreshAirFraction(std::string_view ratioText);

// The mixed state 3. The three are mixed in the order moisture, enthalpy, dry bulb; each is
// x1 × a + x2 × (1 − a) in double precision from the single-precision inputs, stored as a single.
struct MixedState {
    float t3 = 0; // dry bulb, °C
    float i3 = 0; // enthalpy, kJ/kg dry air
    float d3 = 0; // moisture content, g/kg dry air
};

// Empty when a mixed value does not fit a single (then nothing of the mix is shown).
std::optional<MixedState> MixStates(float t1, float i1, float d1, float t2, float i2, float d2, float a);

// The texts of the mixed state as shown: t3 and i3 with up to 7 significant digits, d3 rounded to
// one decimal.
struct MixedTexts {
    std::string t3, i3, d3;
};
MixedTexts MixedStateTexts(const MixedState& m);

// Air-flow panel (m³/h). Return air from total and fresh air: T − F.
double ReturnAirFlow(double total, double fresh);
// Fresh air from return air: T − R.
double FreshAirFromReturn(double total, double ret);
// The ratio (percent) written when the fresh air changes: F ÷ T rounded to two decimals (ties to
// even), times 100, all in double precision. Empty when the total is zero or the percentage lies
// beyond the double range: the quotient has no value and the ratio text is left as it was.
std::optional<double> FreshAirRatioPercent(double fresh, double total);
// Fresh air from the ratio when the ratio box is left: T × P ÷ 100 (product first), or T × 0.15
// when the ratio text is empty.
double FreshAirFromRatio(double total, std::string_view ratioText);

} // namespace quelvane
