/*
 * Estimates the copper of the tubes and bends and the aluminium of the fins of Qty plate-fin coils
 * from the record's geometry. Any size that is not positive, or a fin plate no larger than its
 * tube holes, leaves ok false and the masses zero.
 */
#include "coil/CoilWeight.h"

#include <cmath>

namespace quelvane {

CoilWeight WeighCoil(const DesignVars& dv) {
    CoilWeight w;
    const double B1 = dv.B1, H1 = dv.H1, FP = dv.FP, FT = dv.FT, OD = dv.OD, wall = dv.PT, PD = dv.PD,
                 RD = dv.RD, Fl = dv.Fl;
    const int perRow = dv.TubesPerRow, rows = dv.Row, qty = dv.Qty;
    if (!(B1 > 0 && H1 > 0 && FP > 0 && FT > 0 && OD > 0 && wall > 0 && 2 * wall < OD && PD > 0 && RD > 0 &&
          Fl > 0 && perRow > 0 && rows > 0 && qty > 0))
        return w;
    constexpr double pi = 3.14159265358979323846;
    w.tubes = rows * perRow;
    // Circuits are Fl × tubes per row rounded and clamped to 1 .. tubes. For example, Fl 1.5 with
    // 12 tubes per row and 4 rows gives 18 circuits and 48 − 18 = 30 bends.
    w.circuits = static_cast<int>(std::lround(Fl * perRow));
    if (w.circuits < 1) w.circuits = 1;
    if (w.circuits > w.tubes) w.circuits = w.tubes;
    w.bends = w.tubes - w.circuits;
    w.fins = static_cast<int>(std::floor(B1 / FP));
    // One coil's tube, m: straight lengths and half-turn bends.
    const double length = (w.tubes * B1 + w.bends * pi * PD / 2) / 1000;
    const double inner = OD - 2 * wall;
    const double section = pi / 4 * (OD * OD - inner * inner) / 1e6;          // m²
    const double plate = (H1 * rows * RD - w.tubes * pi / 4 * OD * OD) / 1e6; // m²
    if (!(plate > 0)) return w;
    w.tubeLengthM = length * qty;
    w.copperKg = kCopperDensity * section * length * qty;
    w.aluminiumKg = kAluminiumDensity * plate * (FT / 1000) * w.fins * qty;
    w.ok = true;
    return w;
}

} // namespace quelvane
