#include "AirState.h"

#include <cmath>

#include "Guarded.h"

namespace quelvane {

namespace {

// Hyland-Wexler coefficients, over ice (-100 < t < 0 °C) and over liquid water.
constexpr double C1 = -5674.5359, C2 = 6.3925247, C3 = -0.009677843, C4 = 6.2215701e-7, C5 = 2.0747825e-9,
                 C6 = -9.484024e-13, C7 = 4.1635019;
constexpr double C8 = -5800.2206, C9 = 1.3914993, C10 = -0.048640239, C11 = 4.1764768e-5, C12 = -1.4452093e-8,
                 C13 = 6.5459673;

const char* const kOutOfRange = "超出范围，重新调整参数。";
const char* const kTitle = "提示";

// The formulas shared by the cases, each a guarded step of its own.
struct Solver {
    DesignVars& dv;

    // dbw = 621.98 · Pqbw / (Patm − Pqbw): moisture content of saturated air at the wet bulb.
    void SatMoistureAtWetBulb() {
        SngStep(dv.dbw, [&](StepGuard& g) {
            return g.Div(621.98 * double(dv.Pqbw), double(dv.Patm) - double(dv.Pqbw));
        });
    }
    void Enthalpy(float t, float d, float& i) {
        SngStep(i, [&](StepGuard&) { return 1.01 * double(t) + 0.001 * double(d) * (2501 + 1.84 * double(t)); });
    }
    void Density(float t, float pq, float& rou) {
        SngStep(rou, [&](StepGuard& g) {
            return g.Div(0.003484 * double(dv.Patm), 273.15 + double(t)) -
                   g.Div(0.00134 * double(pq), 273.15 + double(t));
        });
    }
    void DewPoint(float pq, float& tl) {
        SngStep(tl, [&](StepGuard& g) {
            double L = g.Ln(g.Div(double(pq), 611.12));
            return g.Div(243.12 * L, 17.62 - L);
        });
    }
    void SatPressureStep(float& target, float x, float T) {
        if (auto p = SatPressure(x, T)) StoreSng(target, *p);
    }

    // Lowers the candidate wet bulb from t by `step` until it lies within 0.15 of the wet bulb
    // its saturation moisture content implies.
    void WetBulbSearch(float t, double step, float& ts, const float& i, const float& d, AirStateReport& rep) {
        rep.searched = true;
        rep.converged = false;
        float candidate = t;
        for (;;) {
            ++rep.rounds;
            ts = candidate;
            SngStep(dv.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
            SatPressureStep(dv.Pqbw, ts, dv.TsK);
            SatMoistureAtWetBulb();
            float next = candidate;
            StoreSng(next, double(candidate) - step);

            StepGuard g;
            double implied = g.Div(1000 * double(i) - 2500 * double(dv.dbw),
                                   1010 + 4.186 * double(d) - 2.346 * double(dv.dbw));
            if (!g.Ok()) return; // the test has no value: the search ends on this candidate
            double diff = double(ts) - implied;
            if (!std::isfinite(diff)) return;
            if (std::fabs(diff) <= 0.15) {
                rep.converged = true;
                return;
            }
            // Below the band the difference only grows as the candidate falls.
            if (diff < -0.15) return;
            if (next == candidate || rep.rounds >= kWetBulbMaxRounds) return;
            candidate = next;
        }
    }
};

} // namespace

std::optional<double> SatPressure(float x, float T) {
    StepGuard g;
    const double Td = T;
    double lnp;
    if (x > -100.0f && x < 0.0f) {
        lnp = g.Div(C1, Td) + C2 + C3 * Td + C4 * g.Pow(Td, 2) + C5 * g.Pow(Td, 3) + C6 * g.Pow(Td, 4) +
              C7 * g.Ln(Td);
    } else {
        lnp = g.Div(C8, Td) + C9 + C10 * Td + C11 * g.Pow(Td, 2) + C12 * g.Pow(Td, 3) + C13 * g.Ln(Td);
    }
    double p = g.Exp(g.Finite(lnp));
    if (!g.Ok()) return std::nullopt;
    return p;
}

AirStateReport AirState(DesignVars& dv, int16_t flag, const float& t, float& ts, float& i, float& fi, float& d,
                        float& pq, float& rou, float& tl, const MessageSink& message) {
    AirStateReport rep;
    if (flag != 3 && flag != 5 && flag != 9 && flag != 17) return rep;
    rep.solved = true;

    Solver s{dv};
    float T = 0; // dry bulb in kelvin
    SngStep(T, [&](StepGuard&) { return double(t) + 273.15; });

    switch (flag) {
    case 3: {
        SngStep(dv.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
        s.SatPressureStep(dv.Pqb, t, T);
        s.SatPressureStep(dv.Pqbw, ts, dv.TsK);
        s.SatMoistureAtWetBulb();
        SngStep(d, [&](StepGuard& g) {
            const double dbw = dv.dbw, tsd = ts, td = t;
            return g.Div(1010 * tsd + 2501 * dbw - 2.346 * dbw * tsd - 1010 * td, 2501 + 1.84 * td - 4.186 * tsd);
        });
        if (d < 0) {
            rep.outOfRange = true;
            if (message) message(kOutOfRange, kTitle);
            SngStep(ts, [&](StepGuard& g) { return g.Div(1010 - 2498.654 * double(dv.dbw), 1010); });
            return rep;
        }
        s.Enthalpy(t, d, i);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        break;
    }
    case 5: {
        s.SatPressureStep(dv.Pqb, t, T);
        SngStep(d, [&](StepGuard& g) { return g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t)); });
        SngStep(pq, [&](StepGuard& g) {
            double D = g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t));
            return g.Div(double(dv.Patm) * D, 621.98 + double(d));
        });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        s.WetBulbSearch(t, 0.05, ts, i, d, rep);
        break;
    }
    case 9: {
        s.SatPressureStep(dv.Pqb, t, T);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Pqb) * double(fi), 100); });
        SngStep(d, [&](StepGuard& g) { return g.Div(621.98 * double(pq), double(dv.Patm) - double(pq)); });
        s.Enthalpy(t, d, i);
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        s.WetBulbSearch(t, 0.02, ts, i, d, rep);
        break;
    }
    case 17: {
        s.SatPressureStep(dv.Pqb, t, T);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return RoundDbl(g.Div(100 * double(pq), double(dv.Pqb)), 1); });
        s.Enthalpy(t, d, i);
        s.Density(t, pq, rou);
        s.DewPoint(pq, tl);
        s.WetBulbSearch(t, 0.05, ts, i, d, rep);
        break;
    }
    }
    return rep;
}

} // namespace quelvane
