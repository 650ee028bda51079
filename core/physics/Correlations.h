// Published heat-transfer, friction and property relations of the physical coil rating: one small
// function per relation, each with its source, units and data range. SI units throughout unless a
// name says otherwise; temperatures in °C.
#pragma once

namespace quelvane::physics {

// --- Moist air ------------------------------------------------------------------------------
// Enthalpies are per kg of dry air, moisture contents in kg per kg of dry air, with the relations
// the state solver uses: h = 1010·t + d·(2501000 + 1840·t) J/kg, d = 0.62198·p / (P − p).

// Saturation vapour pressure over liquid water (t ≥ 0 °C) or ice (−100 < t < 0 °C), Pa: the
// Hyland–Wexler formulation (Hyland & Wexler 1983, ASHRAE Trans. 89(2A), 500–519; ASHRAE Handbook
// Fundamentals 2009 ch. 1 eqs. 5 and 6), the relation of the state solver evaluated in double
// precision. Range −100 .. 200 °C.
double SaturationPressure(double t);

// Saturated air at t: enthalpy (J/kg), its slope dh/dt (J/(kg·K)) and moisture content (kg/kg) at
// total pressure patm (Pa). The slope is the derivative of the same formulation, in closed form.
struct SaturatedAir {
    double h = 0, slope = 0, d = 0;
};
SaturatedAir Saturated(double t, double patm);
// The moisture content of saturated air at t alone (Saturated(t, patm).d).
double SaturatedMoisture(double t, double patm);

double MoistEnthalpy(double t, double d);
// Specific heat of moist air per kg of dry air at constant moisture, J/(kg·K).
double MoistHeatCapacity(double d);
// The temperature of saturated air whose enthalpy is h (J/kg), by Newton's method from guess.
double SaturationTemperatureOfEnthalpy(double h, double patm, double guess);
// Dew point (°C) of air with moisture content d at patm; −100 for dry air.
double DewPointOf(double d, double patm);
// Relative humidity (%) of air at t with moisture content d at patm.
double RelativeHumidityOf(double t, double d, double patm);
// Thermodynamic wet bulb (°C) of air at t with moisture content d at patm, from the adiabatic
// saturation balance the state solver uses for a known wet bulb (ASHRAE Handbook Fundamentals 2009
// ch. 1 eq. 35): d = ((2501 − 2.346·ts)·ds(ts) − 1.01·(t − ts)) / (2501 + 1.84·t − 4.186·ts).
double WetBulbOf(double t, double d, double patm);
// Density of moist air, kg/m³, by the state solver's relation
// rou = 0.003484·P / (273.15 + t) − 0.00134·p / (273.15 + t).
double MoistDensity(double t, double d, double patm);

// Dynamic viscosity of air, Pa·s: Sutherland's law with μ0 = 1.716e-5 Pa·s at 273.15 K and
// S = 110.4 K (White, Viscous Fluid Flow, 3rd ed. 2006, Table 1-2); ±2 % from 170 to 1900 K.
double AirViscosity(double t);
// Thermal conductivity of air, W/(m·K): Sutherland's form with k0 = 0.0241 W/(m·K) at 273.15 K and
// S = 194 K (White 2006, Table 1-3); ±2 % from 160 to 2000 K.
double AirConductivity(double t);

// --- Water ----------------------------------------------------------------------------------
// Density of liquid water, kg/m³: Kell (1975), J. Chem. Eng. Data 20(1), 97–105, eq. 16 (IPTS-68
// fit, 0 .. 150 °C, within 0.01 kg/m³ below 100 °C).
double WaterDensity(double t);
// Isobaric specific heat of liquid water at 0.1 MPa, J/(kg·K): cubic least-squares fit to the
// IAPWS-95 values tabulated every 5 K from 0 to 40 °C (Wagner & Pruss 2002, J. Phys. Chem. Ref.
// Data 31, 387): 4219.9, 4204.8, 4195.5, 4188.8, 4184.4, 4181.6, 4180.1, 4179.5, 4179.6;
// within 0.02 % over 0 .. 40 °C.
double WaterHeatCapacity(double t);
// Dynamic viscosity of liquid water, Pa·s: Vogel's form μ = A·exp(B / (T − C)) through the IAPWS
// 2008 values (Huber et al. 2009, J. Phys. Chem. Ref. Data 38, 101) at 0, 20 and 40 °C (1.7914,
// 1.0016, 0.6527 mPa·s): A = 3.8792e-5 Pa·s, B = 428.626 K, C = 161.311 K; within 0.15 % of the
// IAPWS values every 5 K over 0 .. 40 °C.
double WaterViscosity(double t);
// Thermal conductivity of liquid water, W/(m·K): quadratic least-squares fit to the IAPWS 2011
// values (Huber et al. 2012, J. Phys. Chem. Ref. Data 41, 033102) at 0, 10, 20, 30, 40 °C
// (0.5558, 0.5800, 0.5984, 0.6154, 0.6305); within 0.2 % over 0 .. 40 °C.
double WaterConductivity(double t);

// --- Air side of plain plate fins on staggered round tubes ------------------------------------
// Wang, Chi & Chang (2000), "Heat transfer and friction characteristics of plain fin-and-tube heat
// exchangers, part II: Correlation", Int. J. Heat Mass Transfer 43, 2693–2700, eqs. (9)–(12) as
// the Colburn factor j and the Fanning-type core friction factor f (Kays & London definition).
// Re = Gmax·Dc/μ on the fin-collar diameter Dc; dh the hydraulic diameter 4·Ac·depth/Ao; pt the
// tube pitch across the air, pl the row pitch, fp the fin pitch, n the rows.
// Data range of the 74 coils correlated, as the paper's tables give it (and as commonly quoted):
// Dc 6.9 .. 13.6 mm, Pt 17.7 .. 31.75 mm, Pl 12.4 .. 27.5 mm,
// fin pitch 1.0 .. 8.7 mm, fin thickness 0.13 .. 0.2 mm, rows 1 .. 6, Re_Dc 300 .. 20,000
// (j within ±15 % for 88.6 %, f within ±15 % for 85.1 % of the data).
struct PlainFinGeometry {
    double dc = 0, pt = 0, pl = 0, fp = 0, dh = 0;
    int rows = 1;
};
double WangColburnJ(double re, const PlainFinGeometry& g);
double WangFriction(double re, const PlainFinGeometry& g);

// Schmidt's equivalent circular fin for plate fins on staggered tubes (Schmidt 1949, "Heat
// transfer calculations for extended surfaces", Refrigerating Engineering 57, 351–357; the
// staggered-array form as used in Wang, Chi & Chang 2000, part II, eqs. (4)–(8)): r = Dc/2,
// XM = Pt/2, XL = √((Pt/2)² + Pl²)/2, Req/r = 1.27·(XM/r)·√(XL/XM − 0.3),
// φ = (Req/r − 1)·(1 + 0.35·ln(Req/r)). Returns r·φ, m (the fin parameter); the efficiency of a
// fin with parameter m is FinEfficiency(m·r·φ).
double SchmidtFinLength(double dc, double pt, double pl);
// tanh(X)/X, the efficiency of a straight fin of equivalent length with X = m·r·φ; 1 at X = 0.
double FinEfficiency(double x);

// --- Water side -----------------------------------------------------------------------------
// Darcy friction factor, all flow regimes: Churchill (1977), "Friction-factor equation spans all
// fluid-flow regimes", Chem. Eng. 84(24), 91–92: f = 8·[(8/Re)^12 + (A + B)^−1.5]^(1/12),
// A = [2.457·ln(1 / ((7/Re)^0.9 + 0.27·ε/D))]^16, B = (37530/Re)^16. Any Re > 0, ε/D ≥ 0.
double ChurchillFriction(double re, double relRoughness);

// Mean Nusselt number of water in a tube of length l (one pass between return bends) and inner
// diameter d, at uniform wall temperature:
//  - Re ≥ 10⁴: Gnielinski (1976), Int. Chem. Eng. 16, 359–368, Nu = (f/8)(Re − 1000)Pr /
//    (1 + 12.7·√(f/8)·(Pr^(2/3) − 1)) with Filonenko's smooth-tube friction f = (1.82·log10 Re −
//    1.64)^−2, times the length factor [1 + (d/l)^(2/3)] of the same paper; Re up to 5·10⁶,
//    0.5 ≤ Pr ≤ 2000;
//  - Re ≤ 2300: thermally developing laminar flow, Nu = [3.66³ + 0.7³ + (1.615·(Re·Pr·d/l)^(1/3)
//    − 0.7)³]^(1/3) (VDI Heat Atlas 2010, G1 eq. 12);
//  - between: Gnielinski (2013), "On heat transfer in tubes", Int. J. Heat Mass Transfer 63,
//    134–140, eq. (9): linear in Re between the laminar value at 2300 and the turbulent one at 10⁴.
double TubeNusselt(double re, double pr, double d, double l);

// Loss coefficient of one 180° close-pattern return bend: K = 50·fT, fT the fully turbulent Darcy
// friction factor of the tube (Crane Co. 2009, "Flow of Fluids Through Valves, Fittings and Pipe",
// Technical Paper 410, p. A-29), fT from Churchill at Re = 10⁸.
double ReturnBendLoss(double relRoughness);

} // namespace quelvane::physics
