// The plate-fin coil's heat-exchange geometry and the material data that the cooling and the
// heating rating share (one coil; lengths in m, areas in m²).
#pragma once

#include <optional>
#include <string>

#include "physics/PhysicalRating.h"

namespace quelvane::physics::detail {

constexpr double kPi = 3.14159265358979323846;
// Thermal conductivity of the fins: aluminium 1100-O, 222 W/(m·K) at 25 °C (ASM Handbook vol. 2,
// 1990, properties of wrought aluminium); of the tubes: copper, 390 W/(m·K) (Incropera & DeWitt,
// Fundamentals of Heat and Mass Transfer, 6th ed., Table A.1: pure copper 401 at 300 K; deoxidised
// tube copper lies lower). The fin-collar contact resistance is not counted.
constexpr double kFinConductivity = 222.0;
constexpr double kTubeConductivity = 390.0;
// Absolute roughness of drawn copper tube, m (Crane TP-410, 2009, p. A-23: drawn tubing 0.0015 mm).
constexpr double kTubeRoughness = 1.5e-6;

struct Geometry {
    double L = 0, H = 0, fp = 0, delta = 0, dOut = 0, dIn = 0, pt = 0, pl = 0, dc = 0;
    int rows = 0, tubes = 0;
    double ac = 0, af = 0, ao = 0, ai = 0, dh = 0, sigma = 0;
    double circuits = 0, passes = 0;
};

// Plain plate fins on staggered tubes, one coil. Fins along the width L / fp; the minimum free flow
// area between the tube collars and the fins (the diagonal gap where it is narrower); fin area both
// faces less the collar holes; tube area between the fins; hydraulic diameter 4·Ac·depth / Ao
// (Wang, Chi & Chang 2000, part II, definitions; Kays & London 1984, ch. 2). False with the reason
// in `problem` when the panel's figures describe no coil.
bool MakeGeometry(const RatingInputs& in, Geometry& g, std::string& problem);

// The note "air-side-range" when the coil or its collar Reynolds number re lies outside the data of
// Wang, Chi & Chang (2000); none inside them.
std::optional<RatingNote> AirSideRangeNote(const Geometry& g, double re);

} // namespace quelvane::physics::detail
