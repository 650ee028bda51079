// How dry a chilled-water coil can make the air at a given leaving dry bulb: the bound that no
// coil, however large, can pass when its water enters at Tw1. The coil check judges the dry bulb
// alone; this bound judges the leaving humidity as well.
#pragma once

#include <optional>

namespace quelvane {

// Lewis number of moist air taken for the bound (see Reach.cpp for why 0.85).
constexpr double kMoistAirLewis = 0.85;

// Driest moisture content (g/kg dry air) that any coil fed with water at tw1 can give at the
// leaving dry bulb t2, for air entering at t1 with d1, at pressure patm (Pa). Empty unless
// t1 > t2 > tw1, t1 − tw1 is at most 200 K (no coil air) and saturation has a value over
// tw1 .. t1.
std::optional<double> DriestReachable(double t1, double d1, double t2, double tw1, double patm);

// The bound as the texts name it: rounded up to the 0.001 g/kg the panels show, so that the
// moisture content named is one the coil can reach.
double ShownReach(double d);

// The water inlet temperature (°C, whole tenths, rounded down) at or below which the bound falls
// to d2; empty when even water at 0.1 °C cannot reach d2 (or the bound has no value).
std::optional<double> WaterInletToReach(double t1, double d1, double t2, double d2, double tw1, double patm);

} // namespace quelvane
