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
    bool converged = true;   // false: the search ended without a wet bulb (see beyondSaturation)
    // The dry bulb itself (every step of its round valid) lies more than 0.15 below the wet bulb it
    // implies: the air holds more moisture (or enthalpy) than saturated air at its dry bulb, and no
    // wet bulb exists. ts is t.
    bool beyondSaturation = false;
    // The descent stepped across the tolerance band (one candidate above it, the next below); ts is
    // the wet bulb refined between those two candidates, and the search converged.
    bool steppedAcross = false;
    // Rounds of the descent from the dry bulb in steps of 0.05 or 0.02 that ends at the first
    // candidate within 0.15 of its implied wet bulb: the index of the final candidate plus one.
    // For a step across the band, the rounds up to and including the candidate below the band.
    int rounds = 0;
    int evaluations = 0; // saturation-pressure evaluations the search actually made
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
// The wet bulb is the first candidate of the descent t, t - s, t - 2s, ... (each candidate
// rounded to single precision, s = 0.05 or 0.02) that lies within 0.15 of the wet bulb its
// saturation moisture content implies; ts, TsK, Pqbw and dbw end as that descent leaves them.
// The candidate index is located directly (a handful of saturation-pressure evaluations) wherever
// the implied wet bulb provably falls as the candidate rises; elsewhere the descent runs round by
// round. Where one step carries the candidate from above the band to below it, the wet bulb is the
// lowest single between those two candidates that is not below its implied wet bulb (converged,
// steppedAcross). The search ends without a wet bulb (converged false, ts the last candidate):
//  - the dry bulb itself lies more than 0.15 below its implied wet bulb (beyondSaturation where
//    every step of that round had a value);
//  - the test has no value, the candidate no longer moves when lowered (huge magnitudes),
//    kWetBulbMaxRounds rounds have run, or a step across the band has a round without a value
//    between its two candidates (ts is then the candidate below the band).
AirStateReport AirState(DesignVars& dv, int16_t flag, const float& t, float& ts, float& i, float& fi,
                        float& d, float& pq, float& rou, float& tl, const MessageSink& message = {});

} // namespace quelvane
