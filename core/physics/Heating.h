// The physical rating of a heating coil: the plate-fin coil of the cooling rating with hot water
// (or a glycol) warmer than the air, or steam condensing in its tubes. The air only warms: its
// moisture content passes unchanged (the surface lies above the air's dry bulb, so above its dew
// point), and the capacity is the air's sensible gain.
#pragma once

#include <string>
#include <vector>

#include "physics/CoilSolver.h"
#include "physics/Fluid.h"
#include "physics/PhysicalRating.h"

namespace quelvane::physics {

enum class HeatSource { HotWater, Steam };

struct HeatingInputs {
    // The coil, the entering air (t1, d1, patm, airflow of all coils) and, for hot water, the
    // entering water tw1, the water of ONE coil (waterMass, kg/s), its fluid and the fouling. Steam
    // ignores tw1, waterMass and fluid.
    RatingInputs coil;
    HeatSource source = HeatSource::HotWater;
    double steamGauge = 0; // steam pressure, MPa gauge (0 .. 1.4)
};

struct HeatingRating {
    bool ok = false;
    // Why there is no rating: the input that cannot heat ("tw1", "steam-pressure", "airflow",
    // "water-flow", "coil", "air", "fouling"; empty for a failure of the solution), and the reason.
    std::string input, problem, problemZh;
    HeatSource source = HeatSource::HotWater;
    double t2 = 0, d2 = 0, rh2 = 0, ts2 = 0; // leaving air: °C, g/kg, %, °C
    double q = 0;                            // heat given to the air by all coils, kW
    double tw2 = 0;                          // leaving water, °C; steam: the saturation temperature
    double fluidMass = 0;                    // water of one coil, kg/s; steam: condensate of one coil
    double fluidDensity = 0;                 // the water's density at its inlet, kg/m³
    double fluidCp = 0; // the water's specific heat the solution took (at its mean temperature), J/(kg·K)
    double dpAir = 0, dpWater = 0; // Pa, kPa (steam: no water-side figure, 0)
    double steamTemperature = 0;   // saturation temperature at the gauge pressure, °C
    double latentHeat = 0;         // latent heat there, kJ/kg
    double condensate = 0;         // steam condensed by all coils, kg/h
    double ua = 0;                 // overall conductance of one coil, W/K
    double airH = 0, tubeH = 0;    // film coefficients, W/(m²·K)
    double finEfficiency = 0;
    double waterVelocity = 0, waterRe = 0; // in the tubes (hot water), m/s
    // The inner tube wall where the air enters (the coldest air meets the coldest water of a
    // counter-cross-flow coil), °C: what a freeze judgement looks at.
    double coldestWall = 0;
    std::vector<AirPoint> path; // the air after each row
    std::vector<RatingNote> notes;
};

// Rates Qty coils side by side (one coil with 1/Qty of the air; the water given is one coil's);
// q and condensate of all coils, states, leaving water and pressure drops of one.
HeatingRating RateHeatingCoil(const HeatingInputs& in);

// The inside film coefficient of condensing steam that the rating takes, W/(m²·K) (see Heating.cpp).
constexpr double kSteamCondensingH = 8000.0;

// Liquid water 0 .. 100 °C, for hot-water coils (the cooling rating's fits stop at 40 °C).
// Density: Kell (1975), as WaterDensity. Specific heat, J/(kg·K): quartic least-squares fit to the
// IAPWS-95 values at 0.1 MPa every 10 K (Wagner & Pruss 2002; NIST Chemistry WebBook): 4219.9,
// 4195.5, 4184.4, 4180.1, 4179.6, 4181.3, 4185.0, 4190.1, 4196.8, 4205.2, 4215.7 (100 °C: saturated
// liquid), within 0.03 %. Viscosity, Pa·s: Vogel's form A·exp(B/(T − C)) least-squares through the
// IAPWS 2008 values (Huber et al. 2009) every 10 K: 1.7914, 1.3060, 1.0016, 0.7972, 0.6527, 0.5465,
// 0.4665, 0.4040, 0.3544, 0.3145, 0.2818 mPa·s, A = 2.8947e-5 Pa·s, B = 510.385 K, C = 149.3 K,
// within 0.5 %. Conductivity, W/(m·K): cubic fit to the IAPWS 2011 values (Huber et al. 2012) every
// 10 K: 0.5558, 0.5800, 0.5984, 0.6154, 0.6305, 0.6435, 0.6543, 0.6631, 0.6700, 0.6753, 0.6791,
// within 0.25 %.
double HotWaterHeatCapacity(double t);
double HotWaterViscosity(double t);
double HotWaterConductivity(double t);
// The tube-side fluid of a heating coil at t: water by the relations above, a glycol by Melinder's
// tables (as PropertiesAt).
FluidProperties HeatingFluidAt(const Fluid& f, double t);

} // namespace quelvane::physics
