#include "physics/Fluid.h"

#include <cmath>

#include "numbers/NumText.h"
#include "physics/Correlations.h"

namespace quelvane::physics {

namespace {

// Melinder (2010), the coefficient tables of aqueous ethylene glycol (Table 4.1) and propylene
// glycol (Table 5.1). Rows in the book's order of (i, j): (0,0..3), (1,0..3), (2,0..3), (3,0..2),
// (4,0..1), (5,0); columns freezing point (°C), density (kg/m³), specific heat (J/(kg·K)),
// conductivity (W/(m·K)), ln of the dynamic viscosity (mPa·s). x_m in % by mass, t_m in °C.
constexpr int kTerms = 18;
constexpr int kExponents[kTerms][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1},
                                       {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3},
                                       {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {5, 0}};
enum Column { kFreezing, kDensity, kHeatCapacity, kConductivity, kLnViscosity };

struct MelinderTable {
    double xm, tm;
    double c[kTerms][5];
};

constexpr MelinderTable kEthyleneGlycol{30.8462,
                                        31.728,
                                        {{-15.25, 1034, 3737, 0.472, 0.4705},
                                         {-1.566e-6, -0.4781, 2.93, 8.903e-4, -0.0255},
                                         {-2.278e-7, -2.692e-3, -4.675e-3, -1.058e-6, 1.782e-4},
                                         {2.169e-9, 4.725e-6, -1.389e-5, -2.789e-9, -7.669e-7},
                                         {-0.808, 1.311, -17.99, -4.286e-3, 0.02471},
                                         {-1.339e-6, -6.876e-3, 0.1046, -1.473e-5, -1.171e-4},
                                         {2.047e-8, 4.805e-5, -4.147e-4, 1.059e-7, 1.052e-6},
                                         {-2.717e-11, 1.69e-8, 1.847e-7, -1.142e-10, -1.634e-8},
                                         {-0.01334, 7.49e-5, -0.09933, 1.747e-5, 3.328e-6},
                                         {6.322e-8, 7.855e-5, 3.516e-4, 6.814e-8, 1.086e-6},
                                         {2.373e-10, -3.995e-7, 5.109e-6, -3.612e-9, 1.051e-8},
                                         {-2.183e-12, 4.982e-9, -7.138e-8, 2.365e-12, -6.475e-10},
                                         {-7.293e-5, -1.062e-4, 2.61e-3, 3.017e-8, 1.659e-6},
                                         {1.764e-9, 1.229e-6, -1.189e-6, -2.412e-9, 3.157e-9},
                                         {-2.442e-11, -1.153e-8, -1.643e-7, 4.004e-11, 4.063e-10},
                                         {1.006e-6, -9.623e-7, 1.537e-5, -1.322e-9, 3.089e-8},
                                         {-7.662e-11, -7.211e-8, -4.272e-7, 2.555e-11, 1.831e-10},
                                         {1.14e-9, 4.891e-8, -1.618e-6, 2.678e-11, -1.865e-9}}};

constexpr MelinderTable kPropyleneGlycol{30.7031,
                                         32.7083,
                                         {{-13.25, 1018, 3882, 0.4513, 0.6837},
                                          {-3.82e-5, -0.5406, 2.699, 7.955e-4, -0.03045},
                                          {7.865e-7, -2.666e-3, -1.659e-3, 3.482e-8, 2.525e-4},
                                          {-1.733e-9, 1.347e-5, -1.032e-5, -5.966e-9, -1.399e-6},
                                          {-0.6631, 0.7604, -13.04, -4.795e-3, 0.03328},
                                          {6.774e-6, -9.45e-3, 0.0507, -1.678e-5, -3.984e-4},
                                          {-6.242e-8, 5.541e-5, -4.752e-5, 8.941e-8, 4.332e-6},
                                          {-7.819e-10, -1.343e-7, 1.522e-6, 1.493e-10, -1.86e-8},
                                          {-0.01094, -2.498e-3, -0.1598, 2.076e-5, 5.453e-5},
                                          {5.332e-8, 2.7e-5, 9.534e-5, 1.563e-7, -8.6e-8},
                                          {-4.169e-9, -4.018e-7, 1.167e-5, -4.615e-9, -1.593e-8},
                                          {3.288e-11, 3.376e-9, -4.87e-8, 9.897e-12, -4.465e-11},
                                          {-2.283e-4, -1.55e-4, 3.539e-4, -9.083e-8, -3.9e-6},
                                          {-1.131e-8, 2.829e-6, 3.102e-5, -2.518e-9, 1.054e-7},
                                          {1.918e-10, -7.175e-9, -2.95e-7, 6.543e-11, -1.589e-9},
                                          {-3.409e-6, -1.131e-6, 5e-5, -5.952e-10, -1.587e-8},
                                          {8.035e-11, -2.221e-8, -7.135e-7, -3.605e-11, 4.475e-10},
                                          {1.465e-8, 2.342e-8, -4.959e-7, 2.104e-11, 3.564e-9}}};

const MelinderTable& TableOf(FluidKind kind) {
    return kind == FluidKind::EthyleneGlycol ? kEthyleneGlycol : kPropyleneGlycol;
}

// Σ c_ij·(x − x_m)^i·(t − t_m)^j over the 18 terms of one column.
double Melinder(FluidKind kind, Column column, double x, double t) {
    const MelinderTable& tab = TableOf(kind);
    const double dx = x - tab.xm, dt = t - tab.tm;
    double xPow[6] = {1, dx, 0, 0, 0, 0}, tPow[4] = {1, dt, 0, 0};
    for (int i = 2; i < 6; ++i)
        xPow[i] = xPow[i - 1] * dx;
    for (int j = 2; j < 4; ++j)
        tPow[j] = tPow[j - 1] * dt;
    double sum = 0;
    for (int k = 0; k < kTerms; ++k)
        sum += tab.c[k][column] * xPow[kExponents[k][0]] * tPow[kExponents[k][1]];
    return sum;
}

std::string PctText(double pct) {
    return RoundStr(pct, 1);
}

} // namespace

bool operator==(const Fluid& a, const Fluid& b) {
    return a.kind == b.kind && a.glycolPct == b.glycolPct;
}

double GlycolDensity(FluidKind kind, double x, double t) {
    return Melinder(kind, kDensity, x, t);
}

double GlycolHeatCapacity(FluidKind kind, double x, double t) {
    return Melinder(kind, kHeatCapacity, x, t);
}

double GlycolConductivity(FluidKind kind, double x, double t) {
    return Melinder(kind, kConductivity, x, t);
}

double GlycolViscosity(FluidKind kind, double x, double t) {
    return std::exp(Melinder(kind, kLnViscosity, x, t)) / 1000;
}

double GlycolFreezingPoint(FluidKind kind, double x) {
    // The temperature terms are below 10⁻⁴ K per kelvin: three substitutions settle the fixed point
    // far below the table's own accuracy.
    double tf = Melinder(kind, kFreezing, x, TableOf(kind).tm);
    for (int k = 0; k < 3; ++k)
        tf = Melinder(kind, kFreezing, x, tf);
    return tf;
}

FluidProperties PropertiesAt(const Fluid& f, double t) {
    if (f.kind == FluidKind::Water)
        return {WaterDensity(t), WaterHeatCapacity(t), WaterConductivity(t), WaterViscosity(t)};
    return {GlycolDensity(f.kind, f.glycolPct, t), GlycolHeatCapacity(f.kind, f.glycolPct, t),
            GlycolConductivity(f.kind, f.glycolPct, t), GlycolViscosity(f.kind, f.glycolPct, t)};
}

double FreezingPoint(const Fluid& f) {
    if (f.kind == FluidKind::Water) return 0;
    return GlycolFreezingPoint(f.kind, f.glycolPct);
}

bool PropertiesCover(const Fluid& f, double t) {
    if (f.kind == FluidKind::Water) return t >= 0 && t <= 40;
    return t >= FreezingPoint(f) && t <= kGlycolTableMaxT;
}

double FluidMassFlow(const Fluid& f, double q, double dt, double tMean) {
    if (!(q > 0) || !(dt > 0)) return 0;
    return q / (PropertiesAt(f, tMean).cp * dt);
}

const char* FluidKey(FluidKind kind) {
    switch (kind) {
    case FluidKind::EthyleneGlycol:
        return "eg";
    case FluidKind::PropyleneGlycol:
        return "pg";
    default:
        return "water";
    }
}

std::optional<FluidKind> ParseFluidKind(std::string_view key) {
    for (FluidKind k : {FluidKind::Water, FluidKind::EthyleneGlycol, FluidKind::PropyleneGlycol})
        if (key == FluidKey(k)) return k;
    return std::nullopt;
}

const char* FluidCaptionZh(FluidKind kind) {
    switch (kind) {
    case FluidKind::EthyleneGlycol:
        return "乙二醇";
    case FluidKind::PropyleneGlycol:
        return "丙二醇";
    default:
        return "水";
    }
}

std::string FluidLabelZh(const Fluid& f) {
    if (f.kind == FluidKind::Water) return FluidCaptionZh(f.kind);
    return std::string(FluidCaptionZh(f.kind)) + " " + PctText(f.glycolPct) + "%";
}

std::string FluidLabelEn(const Fluid& f) {
    switch (f.kind) {
    case FluidKind::EthyleneGlycol:
        return "ethylene glycol " + PctText(f.glycolPct) + " %";
    case FluidKind::PropyleneGlycol:
        return "propylene glycol " + PctText(f.glycolPct) + " %";
    default:
        return "water";
    }
}

std::optional<FluidProblemText> FluidProblem(const Fluid& f) {
    if (f.kind == FluidKind::Water) return std::nullopt;
    if (f.glycolPct >= kGlycolMinPct && f.glycolPct <= kGlycolMaxPct) return std::nullopt;
    const std::string shown = std::isfinite(f.glycolPct) ? PctText(f.glycolPct) : std::string("?");
    return FluidProblemText{std::string(FluidCaptionZh(f.kind)) + "浓度" + shown + "%不在0～60%之间",
                            std::string(f.kind == FluidKind::EthyleneGlycol ? "ethylene" : "propylene") +
                                " glycol content " + shown + " % is outside 0 .. 60 % by mass"};
}

} // namespace quelvane::physics
