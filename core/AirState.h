// Moist-air state solver: from the dry bulb and one further property (wet bulb, enthalpy,
// relative humidity or moisture content) at the atmospheric pressure Patm, the remaining
// properties of the air.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DesignVars.h"

namespace quelvane {

// Bits of a KnownMask: which properties of one air state are known.
enum KnownBit : int16_t { kDryBulb = 1, kWetBulb = 2, kEnthalpy = 4, kRelHumidity = 8, kMoisture = 16 };

// Shows a modal message (prompt, title) and returns once the user has confirmed it.
using MessageSink = std::function<void(const std::string& prompt, const std::string& title)>;

// What a solve did, for callers that tell the user.
struct AirStateReport {
    bool solved = false;     // the mask was one of 3, 5, 9, 17
    bool outOfRange = false; // case 3 found a negative moisture content
    bool searched = false;   // a wet-bulb search ran
    bool converged = true;   // false: the search ended at its bound without meeting the tolerance
    int rounds = 0;          // rounds of the wet-bulb search
};

// Upper bound of the wet-bulb search. Ordinary air needs at most a few thousand rounds (dry air
// at 100 °C with the 0.02 step needs about 3400).
constexpr int kWetBulbMaxRounds = 10000;

// Saturation vapour pressure in Pa (Hyland-Wexler): over ice for -100 < x < 0, over water
// otherwise. x selects the formula (°C); T is the same temperature in kelvin. Empty when the
// formula has no value (T not positive, exponential overflow).
std::optional<double> SatPressure(float x, float T);

// Solves one air state in place. flag is the KnownMask; t is never written. Cases 3, 5, 9 and 17
// are solved, any other mask changes nothing. Every step is guarded by itself: a step that fails
// keeps its target and the solver goes on. Case 3 with a negative moisture content shows
// "超出范围，重新调整参数。" through `message`, sets the replacement wet bulb and returns.
//
// The wet-bulb search lowers its candidate from t until the candidate lies within 0.15 of its
// implied wet bulb. Inputs for which that never happens end the search early, with converged
// false and ts holding the last candidate examined:
//  - the candidate lies more than 0.15 below its implied wet bulb: the difference only grows as
//    the candidate falls (air beyond saturation, or a candidate that stepped across the band);
//  - the candidate no longer moves when lowered (huge magnitudes);
//  - kWetBulbMaxRounds rounds have run.
AirStateReport AirState(DesignVars& dv, int16_t flag, const float& t, float& ts, float& i, float& fi, float& d,
                        float& pq, float& rou, float& tl, const MessageSink& message = {});

} // namespace quelvane
