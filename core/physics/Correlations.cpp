#include "physics/Correlations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quelvane::physics {

namespace {

constexpr double kKelvin = 273.15;

// ln p of the Hyland–Wexler formulation and its derivative d(ln p)/dT, T in kelvin.
struct LnSat {
    double ln = 0, dlnDT = 0;
};

// The formulation over ice (overIce) or over liquid water.
LnSat HylandWexlerOver(double t, bool overIce) {
    const double T = t + kKelvin;
    if (overIce) {
        // Over ice, 173.15 .. 273.15 K.
        const double C1 = -5674.5359, C2 = 6.3925247, C3 = -0.009677843, C4 = 6.2215701e-7, C5 = 2.0747825e-9,
                     C6 = -9.484024e-13, C7 = 4.1635019;
        return {C1 / T + C2 + C3 * T + C4 * T * T + C5 * T * T * T + C6 * T * T * T * T + C7 * std::log(T),
                -C1 / (T * T) + C3 + 2.0 * C4 * T + 3.0 * C5 * T * T + 4.0 * C6 * T * T * T + C7 / T};
    }
    // Over liquid water, 273.15 .. 473.15 K.
    const double C8 = -5800.2206, C9 = 1.3914993, C10 = -0.048640239, C11 = 4.1764768e-5, C12 = -1.4452093e-8,
                 C13 = 6.5459673;
    return {C8 / T + C9 + C10 * T + C11 * T * T + C12 * T * T * T + C13 * std::log(T),
            -C8 / (T * T) + C10 + 2.0 * C11 * T + 3.0 * C12 * T * T + C13 / T};
}

LnSat HylandWexler(double t) {
    return HylandWexlerOver(t, t > -100.0 && t < 0.0);
}

// Latent and vapour terms of the enthalpy, J/kg.
constexpr double kCpAir = 1010.0, kCpVapour = 1840.0, kLatent = 2501000.0;
constexpr double kEpsilon = 0.62198;

} // namespace

namespace {

// The saturation pressure and its slope dp/dT (Pa, Pa/K) of the formulation, tabulated for the
// row-by-row solution, which asks for them a few times in every element: nodes every 1/16 K from
// −100 to 200 °C, each phase on its own side of 0 °C (the ice table ends at 0 °C from below), and
// cubic Hermite interpolation between nodes from the values and slopes there (77 kB, held in the
// processor's cache). The interpolation's error is at most h⁴/384 · p (h = 1/16 K; p / p ≈
// (d ln p / dT)⁴, 2·10⁻⁵ K⁻⁴ at 20 °C and 3·10⁻⁴ K⁻⁴ at −100 °C): 10⁻¹² .. 10⁻¹¹ of p, far below
// any figure shown.
struct PressureTable {
    static constexpr double kFrom = -100.0, kTo = 200.0, kStep = 1.0 / 16;
    static constexpr int kIce = 1600;   // intervals from −100 to 0 °C
    static constexpr int kWater = 3200; // from 0 to 200 °C
    struct Node {
        double p, slope; // Pa, and dp/dT times the step, Pa
    };
    std::vector<Node> ice, water;

    PressureTable() {
        auto fill = [](std::vector<Node>& nodes, int n, double from, bool overIce) {
            nodes.resize(n + 1);
            for (int k = 0; k <= n; ++k) {
                const LnSat s = HylandWexlerOver(from + k * kStep, overIce);
                const double p = std::exp(s.ln);
                nodes[k] = {p, p * s.dlnDT * kStep};
            }
        };
        fill(ice, kIce, kFrom, true);
        fill(water, kWater, 0.0, false);
    }

    // p and dp/dT at t; false outside the table.
    bool At(double t, double& p, double& dp) const {
        if (!(t > kFrom && t < kTo)) return false;
        const bool overIce = t < 0.0;
        const double x = (overIce ? t - kFrom : t) * (1 / kStep);
        const int k = std::min(static_cast<int>(x), (overIce ? kIce : kWater) - 1);
        const double u = x - k;
        const Node* n = (overIce ? ice : water).data() + k;
        const double p0 = n[0].p, m0 = n[0].slope, p1 = n[1].p, m1 = n[1].slope;
        const double u2 = u * u, u3 = u2 * u;
        p = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (3 * u2 - 2 * u3) * p1 + (u3 - u2) * m1;
        dp = ((6 * u2 - 6 * u) * (p0 - p1) + (3 * u2 - 4 * u + 1) * m0 + (3 * u2 - 2 * u) * m1) * (1 / kStep);
        return true;
    }
};

const PressureTable& Table() {
    static const PressureTable table;
    return table;
}

// p and dp/dT at t: from the table within it, from the formulation beyond.
void PressureAt(double t, double& p, double& dp) {
    if (Table().At(t, p, dp)) return;
    const LnSat s = HylandWexler(t);
    p = std::exp(s.ln);
    dp = p * s.dlnDT;
}

} // namespace

double SaturationPressure(double t) {
    double p = 0, dp = 0;
    PressureAt(t, p, dp);
    return p;
}

double SaturatedMoisture(double t, double patm) {
    double p = 0, dp = 0;
    PressureAt(t, p, dp);
    return kEpsilon * p / std::max(patm - p, 1e-3 * patm);
}

SaturatedAir Saturated(double t, double patm) {
    double p = 0, dp = 0;
    PressureAt(t, p, dp);
    // Saturation beyond the total pressure (boiling) has no moisture content: keep the figures
    // finite and steep so that a search is driven back below it.
    const double free = std::max(patm - p, 1e-3 * patm);
    const double d = kEpsilon * p / free;
    const double dDdT = kEpsilon * patm / (free * free) * dp;
    SaturatedAir out;
    out.d = d;
    out.h = kCpAir * t + d * (kLatent + kCpVapour * t);
    out.slope = kCpAir + kCpVapour * d + (kLatent + kCpVapour * t) * dDdT;
    return out;
}

double MoistEnthalpy(double t, double d) {
    return kCpAir * t + d * (kLatent + kCpVapour * t);
}

double MoistHeatCapacity(double d) {
    return kCpAir + kCpVapour * d;
}

double SaturationTemperatureOfEnthalpy(double h, double patm, double guess) {
    double t = guess;
    for (int k = 0; k < 30; ++k) {
        const SaturatedAir s = Saturated(t, patm);
        const double step = (h - s.h) / s.slope;
        t += std::clamp(step, -20.0, 20.0);
        // Newton's error after a step of 10⁻⁶ K is of the order of its square: done.
        if (std::fabs(step) < 1e-6) break;
    }
    return t;
}

double DewPointOf(double d, double patm) {
    if (!(d > 0)) return -100.0;
    const double pv = patm * d / (kEpsilon + d);
    // Magnus estimate (the state solver's dew-point relation), then Newton on ln p.
    const double L = std::log(pv / 611.12);
    double t = 243.12 * L / (17.62 - L);
    const double target = std::log(pv);
    for (int k = 0; k < 20; ++k) {
        const LnSat s = HylandWexler(t);
        const double step = (target - s.ln) / s.dlnDT;
        t += std::clamp(step, -20.0, 20.0);
        if (std::fabs(step) < 1e-10) break;
    }
    return t;
}

double RelativeHumidityOf(double t, double d, double patm) {
    const double pv = patm * d / (kEpsilon + d);
    return 100.0 * pv / SaturationPressure(t);
}

double WetBulbOf(double t, double d, double patm) {
    // The moisture content a wet bulb ts implies rises with ts; bracket and use false position
    // with the Illinois modification.
    auto implied = [&](double ts) {
        const double ds = Saturated(ts, patm).d;
        return ((2501.0 - 2.346 * ts) * ds - 1.01 * (t - ts)) / (2501.0 + 1.84 * t - 4.186 * ts) - d;
    };
    double lo = std::min(DewPointOf(d, patm), t) - 1.0, hi = t;
    double flo = implied(lo), fhi = implied(hi);
    if (flo > 0) return lo;
    if (fhi < 0) return hi;
    int side = 0;
    double x = hi;
    for (int k = 0; k < 100 && hi - lo > 1e-9; ++k) {
        x = (lo * fhi - hi * flo) / (fhi - flo);
        const double fx = implied(x);
        if (fx == 0) return x;
        if (fx < 0) {
            lo = x;
            flo = fx;
            if (side == -1) fhi /= 2;
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (side == 1) flo /= 2;
            side = 1;
        }
    }
    return x;
}

double MoistDensity(double t, double d, double patm) {
    const double pv = patm * d / (kEpsilon + d);
    return 0.003484 * patm / (kKelvin + t) - 0.00134 * pv / (kKelvin + t);
}

double AirViscosity(double t) {
    const double T = t + kKelvin, T0 = 273.15, S = 110.4;
    return 1.716e-5 * std::pow(T / T0, 1.5) * (T0 + S) / (T + S);
}

double AirConductivity(double t) {
    const double T = t + kKelvin, T0 = 273.15, S = 194.0;
    return 0.0241 * std::pow(T / T0, 1.5) * (T0 + S) / (T + S);
}

double WaterDensity(double t) {
    return (999.83952 + 16.945176 * t - 7.9870401e-3 * t * t - 46.170461e-6 * t * t * t +
            105.56302e-9 * t * t * t * t - 280.54253e-12 * t * t * t * t * t) /
           (1.0 + 16.879850e-3 * t);
}

double WaterHeatCapacity(double t) {
    return 4219.4879 - 3.1961760 * t + 0.087709957 * t * t - 8.2222222e-4 * t * t * t;
}

double WaterViscosity(double t) {
    return 3.8792e-5 * std::exp(428.626 / (t + kKelvin - 161.311));
}

double WaterConductivity(double t) {
    return 0.55626 + 0.002408 * t - 1.4e-5 * t * t;
}

double WangColburnJ(double re, const PlainFinGeometry& g) {
    const double lnRe = std::log(re);
    if (g.rows <= 1) {
        const double P1 = 1.9 - 0.23 * lnRe, P2 = -0.236 + 0.126 * lnRe;
        return 0.108 * std::pow(re, -0.29) * std::pow(g.pt / g.pl, P1) * std::pow(g.fp / g.dc, -1.084) *
               std::pow(g.fp / g.dh, -0.786) * std::pow(g.fp / g.pt, P2);
    }
    const double N = g.rows;
    const double P3 = -0.361 - 0.042 * N / lnRe + 0.158 * std::log(N * std::pow(g.fp / g.dc, 0.41));
    const double P4 = -1.224 - 0.076 * std::pow(g.pl / g.dh, 1.42) / lnRe;
    const double P5 = -0.083 + 0.058 * N / lnRe;
    const double P6 = -5.735 + 1.21 * std::log(re / N);
    return 0.086 * std::pow(re, P3) * std::pow(N, P4) * std::pow(g.fp / g.dc, P5) *
           std::pow(g.fp / g.dh, P6) * std::pow(g.fp / g.pt, -0.93);
}

double WangFriction(double re, const PlainFinGeometry& g) {
    const double lnRe = std::log(re);
    const double F1 = -0.764 + 0.739 * g.pt / g.pl + 0.177 * g.fp / g.dc - 0.00758 / g.rows;
    const double F2 = -15.689 + 64.021 / lnRe;
    const double F3 = 1.696 - 15.695 / lnRe;
    return 0.0267 * std::pow(re, F1) * std::pow(g.pt / g.pl, F2) * std::pow(g.fp / g.dc, F3);
}

double SchmidtFinLength(double dc, double pt, double pl) {
    const double r = dc / 2.0;
    const double XM = pt / 2.0;
    const double XL = std::sqrt((pt / 2.0) * (pt / 2.0) + pl * pl) / 2.0;
    const double ratio = 1.27 * (XM / r) * std::sqrt(XL / XM - 0.3);
    const double phi = (ratio - 1.0) * (1.0 + 0.35 * std::log(ratio));
    return r * phi;
}

double FinEfficiency(double x) {
    if (x < 1e-8) return 1.0;
    if (x < 0.1) return std::tanh(x) / x;
    // tanh x = (1 − e^−2x) / (1 + e^−2x): one exponential, no cancellation worth a digit above 0.1.
    const double e = std::exp(-2 * x);
    return (1 - e) / (1 + e) / x;
}

double ChurchillFriction(double re, double relRoughness) {
    const double A = std::pow(2.457 * std::log(1.0 / (std::pow(7.0 / re, 0.9) + 0.27 * relRoughness)), 16.0);
    const double B = std::pow(37530.0 / re, 16.0);
    return 8.0 * std::pow(std::pow(8.0 / re, 12.0) + std::pow(A + B, -1.5), 1.0 / 12.0);
}

namespace {

double LaminarNusselt(double re, double pr, double d, double l) {
    const double developing = 1.615 * std::cbrt(re * pr * d / l) - 0.7;
    return std::cbrt(3.66 * 3.66 * 3.66 + 0.7 * 0.7 * 0.7 + developing * developing * developing);
}

double TurbulentNusselt(double re, double pr, double d, double l) {
    const double f = std::pow(1.82 * std::log10(re) - 1.64, -2.0);
    return (f / 8.0) * (re - 1000.0) * pr /
           (1.0 + 12.7 * std::sqrt(f / 8.0) * (std::pow(pr, 2.0 / 3.0) - 1.0)) *
           (1.0 + std::pow(d / l, 2.0 / 3.0));
}

} // namespace

double TubeNusselt(double re, double pr, double d, double l) {
    if (re <= 2300.0) return LaminarNusselt(re, pr, d, l);
    if (re >= 1e4) return TurbulentNusselt(re, pr, d, l);
    const double gamma = (re - 2300.0) / (1e4 - 2300.0);
    return (1.0 - gamma) * LaminarNusselt(2300.0, pr, d, l) + gamma * TurbulentNusselt(1e4, pr, d, l);
}

double ReturnBendLoss(double relRoughness) {
    return 50.0 * ChurchillFriction(1e8, relRoughness);
}

} // namespace quelvane::physics
