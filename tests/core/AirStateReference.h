// The moist-air state solver with the plain wet-bulb descent: the candidate starts at the dry bulb
// and is lowered one step at a time until it lies within 0.15 of its implied wet bulb, bounded by
// kWetBulbMaxRounds. The solver in core/ must give the same bits wherever this descent meets its
// tolerance; the tests and the solver's fuzz target compare the two.
//
// Every step is written out here again, on purpose: the reference shares nothing with the solver
// but SatPressure, the guarded arithmetic and the single-precision store.
#pragma once

#include <cmath>
#include <cstdint>

#include "air/AirState.h"
#include "numbers/Guarded.h"
#include "numbers/NumText.h"

namespace quelvane::reference {

// How the descent ended.
enum class DescentEnd {
    None,        // no search ran
    InBand,      // a candidate lay within 0.15 of its implied wet bulb
    BelowFirst,  // the dry bulb itself lay more than 0.15 below its implied wet bulb
    SteppedOver, // a later candidate lay more than 0.15 below: the previous one lay above the band
    TestFailed,  // the implied wet bulb or the difference had no value
    Stuck,       // the candidate no longer moved when lowered
    Bound,       // kWetBulbMaxRounds rounds ran
};

struct Report {
    bool solved = false, outOfRange = false, searched = false, converged = true;
    int rounds = 0;
    DescentEnd end = DescentEnd::None;
    float previous = 0;     // the candidate before the last one (SteppedOver: the one above the band)
    bool lastClean = false; // every step of the last round stored its own value
};

// One round's figures for candidate ts, starting from the scratch values held before the round.
struct Round {
    float TsK, Pqbw, dbw;
    bool clean = false; // every step stored its own value
    bool testOk = false;
    double implied = 0, diff = 0;
};

inline Round EvaluateRound(float ts, float Patm, float i, float d, float TsK, float Pqbw, float dbw) {
    Round r{TsK, Pqbw, dbw};
    const bool okT = SngStep(r.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
    bool okP = false;
    if (auto p = SatPressure(ts, r.TsK)) okP = StoreSng(r.Pqbw, *p);
    const bool okD = SngStep(
        r.dbw, [&](StepGuard& g) { return g.Div(621.98 * double(r.Pqbw), double(Patm) - double(r.Pqbw)); });
    r.clean = okT && okP && okD;
    StepGuard g;
    r.implied =
        g.Div(1000 * double(i) - 2500 * double(r.dbw), 1010 + 4.186 * double(d) - 2.346 * double(r.dbw));
    r.diff = double(ts) - r.implied;
    r.testOk = g.Ok() && std::isfinite(r.diff);
    return r;
}

inline void Descent(DesignVars& dv, float t, double step, float& ts, const float& i, const float& d,
                    Report& rep) {
    rep.searched = true;
    rep.converged = false;
    float candidate = t;
    for (;;) {
        ++rep.rounds;
        ts = candidate;
        Round r = EvaluateRound(ts, dv.Patm, i, d, dv.TsK, dv.Pqbw, dv.dbw);
        dv.TsK = r.TsK;
        dv.Pqbw = r.Pqbw;
        dv.dbw = r.dbw;
        rep.lastClean = r.clean;
        float next = candidate;
        StoreSng(next, double(candidate) - step);
        if (!r.testOk) {
            rep.end = DescentEnd::TestFailed;
            return;
        }
        if (std::fabs(r.diff) <= 0.15) {
            rep.converged = true;
            rep.end = DescentEnd::InBand;
            return;
        }
        if (r.diff < -0.15) {
            rep.end = rep.rounds == 1 ? DescentEnd::BelowFirst : DescentEnd::SteppedOver;
            return;
        }
        if (next == candidate) {
            rep.end = DescentEnd::Stuck;
            return;
        }
        if (rep.rounds >= kWetBulbMaxRounds) {
            rep.end = DescentEnd::Bound;
            return;
        }
        rep.previous = candidate;
        candidate = next;
    }
}

inline void Enthalpy(float t, float d, float& i) {
    SngStep(i, [&](StepGuard&) { return 1.01 * double(t) + 0.001 * double(d) * (2501 + 1.84 * double(t)); });
}
inline void Density(const DesignVars& dv, float t, float pq, float& rou) {
    SngStep(rou, [&](StepGuard& g) {
        return g.Div(0.003484 * double(dv.Patm), 273.15 + double(t)) -
               g.Div(0.00134 * double(pq), 273.15 + double(t));
    });
}
inline void DewPoint(float pq, float& tl) {
    SngStep(tl, [&](StepGuard& g) {
        double L = g.Ln(g.Div(double(pq), 611.12));
        return g.Div(243.12 * L, 17.62 - L);
    });
}
inline void SatStep(float& target, float x, float T) {
    if (auto p = SatPressure(x, T)) StoreSng(target, *p);
}

// The solver with the plain descent; the message of case 3 is only counted.
inline Report AirState(DesignVars& dv, int16_t flag, const float& t, float& ts, float& i, float& fi, float& d,
                       float& pq, float& rou, float& tl, int* messages = nullptr) {
    Report rep;
    if (flag != 3 && flag != 5 && flag != 9 && flag != 17) return rep;
    rep.solved = true;
    float T = 0;
    SngStep(T, [&](StepGuard&) { return double(t) + 273.15; });
    switch (flag) {
    case 3:
        SngStep(dv.TsK, [&](StepGuard&) { return double(ts) + 273.15; });
        SatStep(dv.Pqb, t, T);
        SatStep(dv.Pqbw, ts, dv.TsK);
        SngStep(dv.dbw, [&](StepGuard& g) {
            return g.Div(621.98 * double(dv.Pqbw), double(dv.Patm) - double(dv.Pqbw));
        });
        SngStep(d, [&](StepGuard& g) {
            const double dbw = dv.dbw, tsd = ts, td = t;
            return g.Div(1010 * tsd + 2501 * dbw - 2.346 * dbw * tsd - 1010 * td,
                         2501 + 1.84 * td - 4.186 * tsd);
        });
        if (d < 0) {
            rep.outOfRange = true;
            if (messages) ++*messages;
            SngStep(ts, [&](StepGuard& g) { return g.Div(1010 - 2498.654 * double(dv.dbw), 1010); });
            return rep;
        }
        Enthalpy(t, d, i);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        Density(dv, t, pq, rou);
        DewPoint(pq, tl);
        break;
    case 5:
        SatStep(dv.Pqb, t, T);
        SngStep(d, [&](StepGuard& g) {
            return g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t));
        });
        SngStep(pq, [&](StepGuard& g) {
            double D = g.Div(1000 * (double(i) - 1.01 * double(t)), 2501 + 1.84 * double(t));
            return g.Div(double(dv.Patm) * D, 621.98 + double(d));
        });
        SngStep(fi, [&](StepGuard& g) { return g.Div(100 * double(pq), double(dv.Pqb)); });
        Density(dv, t, pq, rou);
        DewPoint(pq, tl);
        Descent(dv, t, 0.05, ts, i, d, rep);
        break;
    case 9:
        SatStep(dv.Pqb, t, T);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Pqb) * double(fi), 100); });
        SngStep(d, [&](StepGuard& g) { return g.Div(621.98 * double(pq), double(dv.Patm) - double(pq)); });
        Enthalpy(t, d, i);
        Density(dv, t, pq, rou);
        DewPoint(pq, tl);
        Descent(dv, t, 0.02, ts, i, d, rep);
        break;
    case 17:
        SatStep(dv.Pqb, t, T);
        SngStep(pq, [&](StepGuard& g) { return g.Div(double(dv.Patm) * double(d), 621.98 + double(d)); });
        SngStep(fi, [&](StepGuard& g) { return RoundDbl(g.Div(100 * double(pq), double(dv.Pqb)), 1); });
        Enthalpy(t, d, i);
        Density(dv, t, pq, rou);
        DewPoint(pq, tl);
        Descent(dv, t, 0.05, ts, i, d, rep);
        break;
    }
    return rep;
}

} // namespace quelvane::reference
