// The physical rating of the coil: from its geometry, the entering air and the water, the leaving
// air and water, capacities, surface wetness, coefficients and pressure drops, by published
// heat- and mass-transfer correlations (plain aluminium plate fins on staggered round copper
// tubes, water inside, counter-cross flow with the water entering at the row the air leaves).
// An independent second opinion beside the row-count method of the coil check.
#pragma once

#include <string>
#include <vector>

#include "coil/CheckSequence.h"
#include "DesignVars.h"
#include "physics/CoilSolver.h"
#include "physics/Fluid.h"

namespace quelvane::physics {

// The coil as the coil panel gives it (lengths in mm) and its working condition.
struct RatingInputs {
    double B1 = 0, H1 = 0;                                 // width (tube length) and height, mm
    int Qty = 1, Row = 0;                                  // coils, rows
    double FP = 0, FT = 0, OD = 0, PT = 0, PD = 0, RD = 0; // fin pitch and thickness, tube OD and wall,
                                                           // tube pitch across the face, row pitch
    double Fl = 1;                                         // circuits per tube of a row
    int tubesPerRow = 0;                                   // as the geometry rounds H1 / PD
    double t1 = 0, d1 = 0;                                 // entering air, °C and g/kg
    double patm = 101325;                                  // Pa
    double airflow = 0;   // air flow of all coils at the entering state, m³/h
    double tw1 = 0;       // entering water, °C
    double waterMass = 0; // water of one coil, kg/s
    Fluid fluid;          // what flows in the tubes (water unless a glycol is named)
};

// A remark on the rating: a correlation used outside its data range, laminar water.
struct RatingNote {
    std::string code, zh, en;
};

struct PhysicalRating {
    bool ok = false;
    std::string problem;                              // why there is no rating (English)
    double t2 = 0, d2 = 0, rh2 = 0, ts2 = 0;          // leaving air: °C, g/kg, %, °C
    double qTotal = 0, qSensible = 0, shr = 0;        // all coils, kW
    double condensate = 0;                            // all coils, kg/h
    double tw2 = 0;                                   // leaving water, °C
    double wetFraction = 0;                           // share of the outer surface that runs wet
    double dpAir = 0, dpWater = 0;                    // Pa, kPa
    double ua = 0;                                    // dry overall conductance of one coil, W/K
    double airH = 0, waterH = 0;                      // film coefficients, W/(m²·K)
    double finEfficiency = 0;                         // dry fin efficiency
    double airRe = 0, waterRe = 0, waterVelocity = 0; // Reynolds numbers, m/s
    std::vector<AirPoint> path;                       // the air after each row (t °C, d kg/kg)
    std::vector<RatingNote> notes;
    Fluid fluid;                // the tube-side fluid rated
    double fluidMean = 0;       // its mean temperature, °C
    FluidProperties fluidProps; // its properties there
};

// The inputs of a completed check: the geometry of the coil panel, the entering air state, the
// pressure, the air flow, the water inlet and the check's water flow W. The check's W is the tube
// velocity times the flow area at 1000 kg/m³; for a glycol the same velocity carries the fluid's
// density at the inlet temperature.
RatingInputs InputsFromCheck(const DesignVars& dv, const Fluid& fluid = {});

PhysicalRating RateCoil(const RatingInputs& in);

// The rating of a main-window check run; not ok unless the check completed.
PhysicalRating RateRun(const CheckRun& run);

// The rating as the window's analysis panel and the rating sheet show it (section "物理模型"): a
// caption, the figure rounded for display and its unit, then one line "说明" per note; a single
// line naming the reason when there is no rating.
struct PhysicalLine {
    std::string label, value, unit;
};
std::vector<PhysicalLine> PhysicalLinesZh(const PhysicalRating& r);

} // namespace quelvane::physics
