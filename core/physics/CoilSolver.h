// Row-by-row solution of a chilled-water coil in counter-cross flow, from given conductances: the
// air crosses the rows one after another, the water enters at the row the air leaves and flows
// back against it. Each row (or each slice of a row) is a cross-flow element, air unmixed across
// the tube, water one stream along it, air and water mixed between rows. Where the outer surface
// is below the air's dew point the element runs wet and is solved by the enthalpy potential
// (Threlkeld 1970, Thermal Environmental Engineering, 2nd ed., ch. 10; Braun, Klein & Mitchell
// 1989, "Effectiveness models for cooling towers and cooling coils", ASHRAE Trans. 95(2), 164–174):
// the dry relations with the enthalpy of saturated air at the water and surface temperatures in
// place of temperatures, the air's mass flow in place of its capacity, the water's capacity divided
// by the slope of the saturation enthalpy, and a Lewis number of 1. An element whose surface
// crosses the dew point is split where it does.
#pragma once

#include <vector>

namespace quelvane::physics {

// The coil's conductances, for the whole coil (shared equally by its rows and slices).
struct Conductances {
    double airHA = 0;        // outer film coefficient times the whole outer area h_o·A_o, W/K
    double finAreaRatio = 0; // fin area over the whole outer area A_f/A_o; 0: the surface is all prime
    // The Schmidt fin parameter X = m·r·φ of the dry fin at h_o; a wet fin has X·√(b/cp), b the slope
    // of the saturation enthalpy at its surface (Threlkeld 1970, ch. 10; Braun et al. 1989).
    double finX = 0;
    double waterR = 0; // inner film and tube wall in series, K/W (1/(h_i·A_i) + R_wall)
    // The wet surface's inner resistance in enthalpy terms takes the slope of the saturation
    // enthalpy between the water and the surface, and the wet fin the slope at the surface
    // (Threlkeld 1970): the exact local balance for a Lewis number of 1. False: both take the slope
    // at the water temperature, the simplification of Braun, Klein & Mitchell (1989), whose closed
    // form the solution then reproduces in the limit of many slices.
    bool surfaceSlope = true;
};

// The entering streams, for one coil.
struct Streams {
    double airMass = 0;    // dry air, kg/s
    double t1 = 0, d1 = 0; // entering air, °C and kg/kg
    double patm = 101325;  // Pa
    double waterMass = 0;  // kg/s
    double waterCp = 4186; // J/(kg·K)
    double tw1 = 0;        // entering water, °C
};

struct AirPoint {
    double t = 0, d = 0, h = 0; // °C, kg/kg, J/kg
};

struct CoilSolution {
    bool converged = false;
    AirPoint leaving;
    double tw2 = 0;             // leaving water, °C
    double q = 0;               // heat taken from the air (= given to the water), W; negative when heating
    double wetFraction = 0;     // share of the outer surface below the dew point
    double dryUA = 0;           // overall conductance of the surface run dry, W/K
    double finEfficiency = 0;   // dry fin efficiency
    std::vector<AirPoint> rows; // the air after each row, in the air's direction
    int iterations = 0;
    // The slope of the water inlet's miss over the leaving water at the last iterations (the
    // secant's): a later solution near this one starts its secant with it.
    double slope = 0;
};

// Water warmer than the air (tw1 > t1) heats it: every element then runs dry, the moisture content
// passes unchanged and the same cross-flow relations hold with the temperature difference reversed.
// Solves the coil of `rows` rows, each cut into slicesPerRow elements along the air (the limit of
// many slices is pure counterflow). The leaving water temperature is found by false position on the
// water's entering temperature; every element's heat leaves the air and enters the water, so the
// energy balance of the solution is exact to the last iteration's residual. guessTw2, when it lies
// between the water and the air inlet, starts a secant from it (its first step by guessSlope, the
// slope of the miss, when positive; by a unit slope otherwise), false position taking over should
// the secant leave its bracket (the result does not depend on it beyond the solution's tolerance). tolerance:
// the largest miss of the water inlet temperature, K, at which the iteration stops.
CoilSolution SolveCoil(const Streams& s, const Conductances& c, int rows, int slicesPerRow = 1,
                       double guessTw2 = 0, double tolerance = 1e-11, double guessSlope = 0);

// One march along the air of the coil of `rows` rows with the water leaving at two (°C, at the
// air's entering face): the temperature at which that water must enter, with the air leaving the
// last row in `leaving` (left as it was where the march stops early because the water falls below
// its inlet by more than the air's range). NaN where the streams or conductances give no coil.
double WaterInletFor(const Streams& s, const Conductances& c, int rows, double two, AirPoint& leaving);

} // namespace quelvane::physics
