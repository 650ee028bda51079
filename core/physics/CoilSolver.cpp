#include "physics/CoilSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/Correlations.h"

namespace quelvane::physics {

namespace {

// One element's share of the coil's conductances and the streams it sees.
struct Element {
    double airHA = 0, waterR = 0, finAreaRatio = 0, finX = 0;
    double etaDry = 1; // surface efficiency of the dry surface, SurfaceEfficiency(finX)
    double airMass = 0, waterCap = 0, patm = 0;
    bool surfaceSlope = true;
};

struct Outlet {
    AirPoint air;
    double twi = 0;      // water entering the element, °C
    double wetShare = 0; // share of the element's surface that runs wet
};

double SurfaceEfficiency(const Element& e, double x) {
    return 1.0 - e.finAreaRatio * (1.0 - FinEfficiency(x));
}

// Dry cross-flow element (share f of one slice): air unmixed across the tube, water one stream.
// Along the tube the air leaving each strip is Tw + (Ta − Tw)·e^−NTU, NTU = UA / Ca, and the water
// warms by Ca·(1 − e^−NTU)·(Ta − Tw) per unit of its capacity, so
//   Two − Twi = k·(Ta − Twi),  k = 1 − exp(−(Ca/Cw)·(1 − e^−NTU))
// (Kays & London 1984, Compact Heat Exchangers, 3rd ed., Table 2-2, one fluid mixed). Knowing the
// water leaving the element (Two), the water entering it follows directly.
Outlet DryElement(const Element& e, double f, const AirPoint& in, double two) {
    const double eta = e.etaDry;
    const double ua = f / (1.0 / eta / e.airHA + e.waterR);
    const double ca = e.airMass * MoistHeatCapacity(in.d);
    const double k = 1.0 - std::exp(-(ca / e.waterCap) * (1.0 - std::exp(-ua / ca)));
    Outlet out;
    out.twi = (two - k * in.t) / (1.0 - k);
    const double q = e.waterCap * (two - out.twi);
    out.air.d = in.d;
    out.air.t = in.t - q / ca;
    out.air.h = in.h - q / e.airMass;
    return out;
}

// Wet element (share f of one slice), by the enthalpy potential. h*(T) is the enthalpy of saturated
// air at T, linear over the element's water range with the slope cw at the water leaving it. The
// outer resistance in enthalpy terms is cp / (ηo,wet·hA), the inner one cr·R with cr the secant slope
// of h* between the water and the surface; the wet fin has X·√(b/cp), b the slope of h* at the
// surface (Threlkeld 1970, ch. 10). The same cross-flow relation as the dry element then gives
//   h*(Two) − h*(Twi) = k·(ha − h*(Twi)),  k = 1 − exp(−(ma·cw/Cw)·(1 − e^−NTU*)), NTU* = UA*/ma.
// The air's dry bulb follows the straight line toward the effective surface state: with
// NTUo = ηo,wet·hA / (ma·cp), hs,eff = ha − (ha − ha,out)/(1 − e^−NTUo) and
// ta,out = ts,eff + (ta − ts,eff)·e^−NTUo (Braun, Klein & Mitchell 1989, eqs. 31–33). A leaving
// state beyond saturation is brought back onto the saturation curve at the same enthalpy.
Outlet WetElement(const Element& e, double f, const AirPoint& in, double two) {
    const SaturatedAir sw = Saturated(two, e.patm);
    const double cp = MoistHeatCapacity(in.d);
    double b = sw.slope, cr = sw.slope, ts = two;
    SaturatedAir ss = sw; // saturated air at the surface estimate ts
    double eta = 0, ro = 0, rw = 0;
    for (int pass = 0; pass < 2; ++pass) {
        eta = SurfaceEfficiency(e, e.finX * std::sqrt(b / cp));
        ro = cp / (eta * e.airHA * f);
        rw = cr * e.waterR / f;
        if (pass == 1 || !e.surfaceSlope) break;
        // Mean surface enthalpy from the split of the potential between the two resistances.
        const double hs = sw.h + (in.h - sw.h) * rw / (ro + rw);
        ts = two + (hs - sw.h) / sw.slope;
        if (std::fabs(ts - two) > 1e-6) {
            ss = Saturated(ts, e.patm);
            cr = (ss.h - sw.h) / (ts - two);
            b = ss.slope;
        }
    }
    const double ntu = 1.0 / (ro + rw) / e.airMass;
    const double k = 1.0 - std::exp(-(e.airMass * sw.slope / e.waterCap) * (1.0 - std::exp(-ntu)));
    const double hwIn = (sw.h - k * in.h) / (1.0 - k);
    Outlet out;
    out.twi = two - (sw.h - hwIn) / sw.slope;
    const double q = e.waterCap * (two - out.twi);
    out.air.h = in.h - q / e.airMass;
    const double ntuO = eta * e.airHA * f / (e.airMass * cp);
    const double decay = std::exp(-ntuO);
    if (!(1.0 - decay > 0)) {
        // A sliver of surface (the share left where an element's surface meets the dew point) too
        // small to change the air at double precision: the air passes unchanged.
        Outlet none;
        none.twi = two;
        none.air = in;
        none.wetShare = f;
        return none;
    }
    const double hsEff = in.h - (in.h - out.air.h) / (1.0 - decay);
    // Newton from the surface estimate, its first step from the figures already at hand.
    const double tsEff = SaturationTemperatureOfEnthalpy(hsEff, e.patm, ts + (hsEff - ss.h) / ss.slope);
    out.air.t = tsEff + (in.t - tsEff) * decay;
    out.air.d = (out.air.h - 1010.0 * out.air.t) / (2501000.0 + 1840.0 * out.air.t);
    if (out.air.d > SaturatedMoisture(out.air.t, e.patm)) {
        out.air.t = SaturationTemperatureOfEnthalpy(out.air.h, e.patm, out.air.t);
        out.air.d = (out.air.h - 1010.0 * out.air.t) / (2501000.0 + 1840.0 * out.air.t);
    }
    out.wetShare = f;
    return out;
}

// One slice, knowing the air entering it and the water leaving it. The tube's outer surface sits
// at Tw + ρ·(Ta − Tw), ρ = R / (R + 1/(ηo·hA)); the slice runs dry while that stays above the air's
// dew point, wet where it is below, and is split at the depth where it meets the dew point (the air
// approaches the water exponentially along the depth).
// A surface at t lies at or below the dew point of air whose vapour pressure is pv when the
// saturation pressure at t is not above pv.
bool BelowDewPoint(double t, double pv) {
    return SaturationPressure(t) <= pv;
}

Outlet Slice(const Element& e, const AirPoint& in, double two) {
    const double eta = e.etaDry;
    const double rho = e.waterR / (e.waterR + 1.0 / (eta * e.airHA));
    const double pv = e.patm * in.d / (0.62198 + in.d);
    if (BelowDewPoint(two + rho * (in.t - two), pv)) {
        Outlet wet = WetElement(e, 1.0, in, two);
        // A surface held below the dew point by the estimate but not by the wet solution (air that
        // would gain moisture) runs dry.
        if (wet.air.d <= in.d) return wet;
        return DryElement(e, 1.0, in, two);
    }
    const Outlet dry = DryElement(e, 1.0, in, two);
    const double twm = 0.5 * (dry.twi + two);
    if (!BelowDewPoint(twm + rho * (dry.air.t - twm), pv)) return dry;
    const double dew = DewPointOf(in.d, e.patm);
    if (dew <= twm) return dry;
    const double ca = e.airMass * MoistHeatCapacity(in.d);
    const double ntu = 1.0 / (1.0 / eta / e.airHA + e.waterR) / ca;
    const double x = std::clamp(std::log(rho * (in.t - twm) / (dew - twm)) / ntu, 0.0, 1.0);
    const Outlet first = DryElement(e, x, in, two);
    if (x >= 1.0) return first;
    Outlet second = WetElement(e, 1.0 - x, first.air, first.twi);
    if (second.air.d > in.d) return dry;
    return second;
}

} // namespace

namespace {

// The streams and conductances make a coil the relations can solve.
bool Solvable(const Streams& s, const Conductances& c, int rows, int slicesPerRow) {
    return rows >= 1 && slicesPerRow >= 1 && s.airMass > 0 && s.waterMass > 0 && s.waterCp > 0 &&
           c.airHA > 0 && c.waterR >= 0 && s.t1 != s.tw1 && std::isfinite(s.t1 - s.tw1);
}

// One element of n, each with its share of the conductances.
Element ElementOf(const Streams& s, const Conductances& c, int n) {
    Element e;
    e.airHA = c.airHA / n;
    e.waterR = c.waterR * n;
    e.finAreaRatio = c.finAreaRatio;
    e.finX = c.finX;
    e.surfaceSlope = c.surfaceSlope;
    e.airMass = s.airMass;
    e.waterCap = s.waterMass * s.waterCp;
    e.patm = s.patm;
    e.etaDry = SurfaceEfficiency(e, e.finX);
    return e;
}

// Marches along the air from the entering face with the water leaving there at two; returns the
// water temperature found where it enters, the air after each row in path (when given) and after
// the last in leaving, and the wet share of the elements in wet. Water colder than its inlet by
// more than the air's range can only fall further: the march stops early there (leaving and the
// rows not reached keep what they held). Water warmer than the air heats it: the surface lies above
// the air's dry bulb and so above its dew point, and every element runs dry (moisture unchanged).
double March(const Element& e, const Streams& s, int rows, int slicesPerRow, double two, AirPoint* path,
             AirPoint& leaving, double& wet) {
    const bool heating = s.tw1 > s.t1;
    const int n = rows * slicesPerRow;
    AirPoint air{s.t1, s.d1, MoistEnthalpy(s.t1, s.d1)};
    double tw = two;
    wet = 0;
    for (int k = 0; k < n; ++k) {
        const Outlet o = heating ? DryElement(e, 1.0, air, tw) : Slice(e, air, tw);
        air = o.air;
        tw = o.twi;
        wet += o.wetShare;
        if (path && (k + 1) % slicesPerRow == 0) path[k / slicesPerRow] = air;
        if (heating ? !(tw < s.tw1 + (s.tw1 - s.t1)) : !(tw > s.tw1 - (s.t1 - s.tw1))) return tw;
    }
    leaving = air;
    return tw;
}

} // namespace

double WaterInletFor(const Streams& s, const Conductances& c, int rows, double two, AirPoint& leaving) {
    if (!Solvable(s, c, rows, 1)) return std::numeric_limits<double>::quiet_NaN();
    double wet = 0;
    return March(ElementOf(s, c, rows), s, rows, 1, two, nullptr, leaving, wet);
}

CoilSolution SolveCoil(const Streams& s, const Conductances& c, int rows, int slicesPerRow, double guessTw2,
                       double tolerance, double guessSlope) {
    CoilSolution sol;
    const int n = rows * slicesPerRow;
    if (!Solvable(s, c, rows, slicesPerRow)) return sol;
    const bool heating = s.tw1 > s.t1;
    const Element e = ElementOf(s, c, n);
    std::vector<AirPoint> path(rows);
    double wet = 0;
    AirPoint leaving;
    // The march's miss of the water inlet, with the slope of the last two misses (the secant's).
    double lastX = 0, lastF = 0, slope = 0;
    bool any = false;
    auto march = [&](double two) {
        const double f = March(e, s, rows, slicesPerRow, two, path.data(), leaving, wet) - s.tw1;
        if (any && two != lastX) slope = (f - lastF) / (two - lastX);
        any = true, lastX = two, lastF = f;
        return f;
    };

    // False position with the Illinois modification on the leaving water temperature, bracketed by
    // the water inlet (no heat exchanged: the water would end short of its inlet) and the air inlet.
    // The found inlet rises with the leaving water whichever way the heat flows: the lower end of
    // the bracket misses below the water inlet, the upper one above it.
    // A guess starts the secant: from the guess and one step of unit slope (the found inlet moves
    // about as much as the leaving water), each march narrowing the bracket; should the secant leave
    // the bracket, false position takes over inside it.
    double lo = heating ? s.t1 : s.tw1, hi = heating ? s.tw1 : s.t1, flo = 0, fhi = 0;
    bool haveLo = false, haveHi = false;
    auto keep = [&](double x, double f) {
        if (f < 0) {
            lo = x, flo = f, haveLo = true;
        } else {
            hi = x, fhi = f, haveHi = true;
        }
    };
    double x = hi, fx = 0;
    bool done = false;
    if (guessTw2 > lo && guessTw2 < hi) {
        double x0 = guessTw2, f0 = march(x0);
        keep(x0, f0);
        x = x0, fx = f0;
        done = std::fabs(f0) < tolerance;
        double x1 = x0 - f0 / (guessSlope > 0 ? guessSlope : 1.0);
        for (int it = 0; it < 12 && !done && x1 > lo && x1 < hi; ++it) {
            const double f1 = march(x1);
            keep(x1, f1);
            x = x1, fx = f1;
            sol.iterations = it + 2;
            if (std::fabs(f1) < tolerance || f1 == f0) {
                done = std::fabs(f1) < tolerance;
                break;
            }
            const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
            x0 = x1, f0 = f1, x1 = x2;
        }
    }
    if (!done) {
        if (!haveLo) flo = march(lo);
        if (!haveHi) fhi = march(hi);
        x = hi, fx = fhi;
    }
    int side = 0;
    for (int it = 0; it < 200 && !done; ++it) {
        x = (fhi - flo) != 0 ? (lo * fhi - hi * flo) / (fhi - flo) : 0.5 * (lo + hi);
        if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
        fx = march(x);
        sol.iterations = it + 1;
        if (std::fabs(fx) < tolerance || hi - lo < 1e-12) break;
        if (fx < 0) {
            lo = x;
            flo = fx;
            if (side == -1) fhi *= 0.5;
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (side == 1) flo *= 0.5;
            side = 1;
        }
    }
    sol.converged = std::fabs(fx) < std::max(tolerance, 1e-6);
    sol.tw2 = x;
    sol.slope = slope;
    sol.leaving = path[rows - 1];
    sol.rows = path;
    sol.q = s.waterMass * s.waterCp * (x - s.tw1);
    sol.wetFraction = wet / n;
    sol.finEfficiency = FinEfficiency(c.finX);
    sol.dryUA = 1.0 / (1.0 / (SurfaceEfficiency(e, c.finX) * c.airHA) + c.waterR);
    return sol;
}

} // namespace quelvane::physics
