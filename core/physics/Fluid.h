// The heat-transfer fluid on the tube side: plain water or an aqueous solution of ethylene or
// propylene glycol. One small function per property, each with its source, units and data range;
// temperatures in °C, glycol content in per cent by mass.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelvane::physics {

enum class FluidKind { Water, EthyleneGlycol, PropyleneGlycol };

// The fluid in the tubes. glycolPct is the glycol's share of the solution's mass, 0 .. 60 %; it
// means nothing for plain water.
struct Fluid {
    FluidKind kind = FluidKind::Water;
    double glycolPct = 0;
};

bool operator==(const Fluid& a, const Fluid& b);
inline bool operator!=(const Fluid& a, const Fluid& b) {
    return !(a == b);
}

// kg/m³, J/(kg·K), W/(m·K), Pa·s.
struct FluidProperties {
    double density = 0, cp = 0, conductivity = 0, viscosity = 0;
};

// The glycol content the property tables cover, % by mass.
constexpr double kGlycolMinPct = 0;
constexpr double kGlycolMaxPct = 60;
// The upper end of the glycol tables' temperature range, °C (their lower end is the freezing curve).
constexpr double kGlycolTableMaxT = 100;

// --- Aqueous glycols --------------------------------------------------------------------------
// Melinder, Å. (2010), Properties of Secondary Working Fluids for Indirect Systems, 2nd ed., IIR,
// Paris, ch. 4 (ethylene glycol) and ch. 5 (propylene glycol): every property is the polynomial
//   f(x, t) = Σ c_ij · (x − x_m)^i · (t − t_m)^j,  i = 0..5, j = 0..3, i + j ≤ 5
// in the mass fraction x (%) and the temperature t (°C), centred on x_m, t_m of the table, with the
// 18 coefficients of the book's tables (ln of the viscosity in mPa·s). Valid 0 .. 60 % by mass,
// from the freezing curve to 100 °C; the tables reproduce the book's tabulated values within about
// 0.5 % (viscosity about 2 %). kind is EthyleneGlycol or PropyleneGlycol.
double GlycolDensity(FluidKind kind, double x, double t);      // kg/m³
double GlycolHeatCapacity(FluidKind kind, double x, double t); // J/(kg·K)
double GlycolConductivity(FluidKind kind, double x, double t); // W/(m·K)
double GlycolViscosity(FluidKind kind, double x, double t);    // Pa·s
// Freezing point (start of ice crystallisation), °C: the book's freezing-point polynomial, which
// carries small temperature terms, evaluated on the freezing curve itself (t = the result).
double GlycolFreezingPoint(FluidKind kind, double x);

// --- The fluid as the rating uses it -----------------------------------------------------------
// Properties of the fluid at t. Plain water: the water relations of Correlations.h (Kell density,
// IAPWS fits), exactly; a glycol solution: Melinder's tables, whatever its content.
FluidProperties PropertiesAt(const Fluid& f, double t);
// The temperature at or below which the fluid freezes, °C: 0 for plain water.
double FreezingPoint(const Fluid& f);
// True when t lies within the range of the fluid's property relations: 0 .. 40 °C for water,
// the freezing point .. 100 °C for a glycol.
bool PropertiesCover(const Fluid& f, double t);
// Mass flow (kg/s) that carries heat q (W) with a temperature rise dt (K) at the fluid's specific
// heat at tMean (°C): q / (cp·dt); 0 unless q and dt are positive.
double FluidMassFlow(const Fluid& f, double q, double dt, double tMean);

// --- Names --------------------------------------------------------------------------------------
// "water", "eg", "pg" (the command line's and the files' names) and back; empty for any other text.
const char* FluidKey(FluidKind kind);
std::optional<FluidKind> ParseFluidKind(std::string_view key);
// 水, 乙二醇, 丙二醇 (the window's captions).
const char* FluidCaptionZh(FluidKind kind);
// The fluid as a line names it: "水" / "丙二醇 30%", "water" / "propylene glycol 30 %".
std::string FluidLabelZh(const Fluid& f);
std::string FluidLabelEn(const Fluid& f);

// Why a fluid cannot be rated, in both languages: a glycol content outside 0 .. 60 % (or not a
// number). Empty for plain water whatever its glycolPct, and for a glycol within the tables.
struct FluidProblemText {
    std::string zh, en;
};
std::optional<FluidProblemText> FluidProblem(const Fluid& f);

} // namespace quelvane::physics
