// The physical rating of the coil: from its geometry, the entering air and the water, the leaving
// air and water, capacities, surface wetness, coefficients and pressure drops, by published
// heat- and mass-transfer correlations (plain aluminium plate fins on staggered round copper
// tubes, water inside, counter-cross flow with the water entering at the row the air leaves).
// An independent second opinion beside the row-count method of the coil check.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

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
    // Fouling, m²·K/W: of the tube side per inside area, of the air side per outside area.
    double foulingWater = 0, foulingAir = 0;
};

// The heat-exchange geometry of one coil as the rating takes it, m² and m: outer area Ao (fins and
// the bare tube between them), fin area Af, inner tube area Ai, minimum free-flow area Ac, the
// air side's hydraulic diameter Dh = 4·Ac·depth / Ao.
struct RatingGeometry {
    double ao = 0, af = 0, ai = 0, ac = 0, dh = 0;
};

// A remark on the rating: a correlation used outside its data range, laminar water.
struct RatingNote {
    std::string code, zh, en;
};

struct PhysicalRating {
    bool ok = false;
    std::string problem;                       // why there is no rating (English)
    double t2 = 0, d2 = 0, rh2 = 0, ts2 = 0;   // leaving air: °C, g/kg, %, °C
    double qTotal = 0, qSensible = 0, shr = 0; // all coils, kW
    double condensate = 0;                     // all coils, kg/h
    double tw2 = 0;                            // leaving water, °C
    double wetFraction = 0;                    // share of the outer surface that runs wet
    double dpAir = 0, dpWater = 0;             // Pa, kPa
    double ua = 0;                             // dry overall conductance of one coil, W/K
    // The resistances in series that make up 1/ua, K/W (one coil): air film over the surface of
    // efficiency ηo 1/(ηo·h_o·Ao), tube wall, water film 1/(h_i·Ai), fouling R_f,o/Ao + R_f,i/Ai.
    double airR = 0, wallR = 0, waterR = 0, foulingR = 0;
    double foulingWater = 0, foulingAir = 0; // as given, m²·K/W
    RatingGeometry geometry;
    double airH = 0, waterH = 0;                      // film coefficients, W/(m²·K)
    double finEfficiency = 0;                         // dry fin efficiency
    double airRe = 0, waterRe = 0, waterVelocity = 0; // Reynolds numbers, m/s
    std::vector<AirPoint> path;                       // the air after each row (t °C, d kg/kg)
    std::vector<RatingNote> notes;
    Fluid fluid;                // the tube-side fluid rated
    double fluidMean = 0;       // its mean temperature, °C
    FluidProperties fluidProps; // its properties there
};

// The inputs of a check: the geometry of the coil panel, the entering air state, the pressure, the
// air flow of all coils, the water inlet, and the fluid of ONE coil: velocity × its flow area Fw
// at 1000 kg/m³ as the check's W = Vw·Qty·Fw·1000 takes it (the Qty coils stand side by side and
// share both the air and the water); a glycol at the same velocity carries its density at the
// inlet temperature. Needs only what the check reads before its method runs.
RatingInputs InputsFromCheck(const DesignVars& dv, const Fluid& fluid = {}, double foulingWater = 0,
                             double foulingAir = 0);

// Rates Qty coils side by side: one coil with 1/Qty of the air and the given water of one coil;
// capacities and condensate are of all coils, leaving states, leaving water, pressure drops,
// conductances and areas of one.
PhysicalRating RateCoil(const RatingInputs& in);

// The water flow of one coil (kg/s) at which the rating leaves its fluid at `leaving` (°C, between
// the fluid's inlet and the air's dry bulb), from in.waterMass as the first estimate: the leaving
// fluid is held at `leaving` and the flow varied until the march along the air brings the fluid in
// at its inlet temperature, the fluid's properties at the mean of inlet and `leaving`, the air's at
// the mean of its entering and leaving dry bulbs. RateCoil at the flow found leaves the fluid at
// `leaving` to within the difference of its own property temperatures (thousandths of a kelvin).
// Searched between least and most (kg/s; 0 and infinity: any flow the rating accepts, at least a
// thirtieth of the air's capacity rate): a flow beyond them is only reported as such.
struct LeavingFlow {
    enum class Found {
        Flow,  // waterMass holds it
        Below, // below least: waterMass holds an estimate (the secant extrapolated beyond the range)
        Above, // above most: likewise
        None,  // no rating, or no accepted flow leaves the fluid that warm
    } found = Found::None;
    double waterMass = 0;
    // Flow: the slope of the fluid inlet's miss over ln(flow) at the last steps, K (a search for a
    // nearby coil starts with it).
    double slope = 0;
};
// slopeHint (K, when positive): the first step's slope, in place of the estimate from the fluid's
// rise.
LeavingFlow WaterMassForLeaving(const RatingInputs& in, double leaving, double least = 0,
                                double most = HUGE_VAL, double slopeHint = 0);

// The rating as the window's analysis panel and the rating sheet show it (section "物理模型"): a
// caption, the figure rounded for display and its unit, then one line "说明" per note; a single
// line naming the reason when there is no rating.
struct PhysicalLine {
    std::string label, value, unit;
};
std::vector<PhysicalLine> PhysicalLinesZh(const PhysicalRating& r);

} // namespace quelvane::physics
