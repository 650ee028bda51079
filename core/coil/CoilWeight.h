// The dry metal of a plate-fin coil, as an estimate of its cost: the copper of its tubes and return
// bends and the aluminium of its fins, from the geometry the coil panel gives.
#pragma once

#include "DesignVars.h"

namespace quelvane {

// Densities, kg/m³: copper (C12200 phosphorus-deoxidised tube, 8.89–8.94 g/cm³) and aluminium
// (AA 1100 / 8011 fin stock, 2.71 g/cm³), rounded as the estimate needs them.
inline constexpr double kCopperDensity = 8900;
inline constexpr double kAluminiumDensity = 2700;

struct CoilWeight {
    bool ok = false;        // the geometry gives a coil (positive sizes, tubes, fins)
    double copperKg = 0;    // tubes and return bends of all Qty coils
    double aluminiumKg = 0; // fins of all Qty coils
    double tubeLengthM = 0; // copper tube of all Qty coils, straight lengths and bends, m
    int tubes = 0;          // tubes of one coil (rows × tubes per row)
    int circuits = 0;       // water circuits of one coil
    int bends = 0;          // return bends of one coil (tubes − circuits)
    int fins = 0;           // fins of one coil
    double TotalKg() const { return copperKg + aluminiumKg; }
};

// Weighs the coil whose geometry the record holds: B1, H1 (mm), Qty, Row, FP, FT, OD, PT (wall),
// PD (tube pitch), RD (row pitch), Fl (water-circuit factor) and TubesPerRow (BLQ_Geometry's).
//  - Tubes: Row × TubesPerRow straight tubes of the finned length B1, each circuit a serpentine, so
//    a coil of Fl × TubesPerRow circuits has tubes − circuits return bends; a bend is a half turn
//    on the tube pitch (centreline π·PD/2; in an equilateral staggered bank the next row's tube is
//    at the same distance). Section π/4·(OD² − (OD − 2·wall)²).
//  - Fins: one plate per fin pitch over the width (⌊B1 / FP⌋), H1 by the depth Row × RD, less the
//    tube holes π/4·OD², FT thick.
// Not counted: headers, connections, tube sheets, casing and drain pan, the fin collars and the
// tube ends beyond the fins; the estimate ranks coils of one family against each other.
CoilWeight WeighCoil(const DesignVars& dv);

} // namespace quelvane
