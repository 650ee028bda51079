#include "physics/PhysicalRating.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "air/Saturation.h"
#include "numbers/NumText.h"
#include "physics/CoilGeometry.h"
#include "physics/Correlations.h"

namespace quelvane::physics {

namespace {

using detail::Geometry;
using detail::kFinConductivity;
using detail::kPi;
using detail::kTubeConductivity;
using detail::kTubeRoughness;
using detail::MakeGeometry;

// Wet plate fins: a condensate film raises the friction of plain plate fins by about a fifth at
// ordinary fin spacings (Wang, Hsieh & Lin 1997, "Performance of plate finned tube heat exchangers
// under dehumidifying conditions", J. Heat Transfer 119, 109–117). Applied to the wet share of the
// surface.
constexpr double kWetFrictionFactor = 1.2;

std::string Fmt(double x, int decimals) {
    return RoundStr(x, decimals);
}

} // namespace

RatingInputs InputsFromCheck(const DesignVars& dv, const Fluid& fluid, double foulingWater,
                             double foulingAir) {
    RatingInputs in;
    in.B1 = dv.B1;
    in.H1 = dv.H1;
    in.Qty = dv.Qty;
    in.Row = dv.Row;
    in.FP = dv.FP;
    in.FT = dv.FT;
    in.OD = dv.OD;
    in.PT = dv.PT;
    in.PD = dv.PD;
    in.RD = dv.RD;
    in.Fl = dv.Fl;
    in.tubesPerRow = dv.TubesPerRow;
    in.t1 = dv.t1;
    in.d1 = dv.d1;
    in.patm = dv.Patm > 0 ? double(dv.Patm) : 101325.0;
    in.airflow = dv.G;
    in.tw1 = dv.Tw1;
    // One coil's water: its velocity through its own flow area Fw (mm²), 1000 kg/m³ as in the
    // check's W = Vw·Qty·Fw·1000; a glycol at the same velocity carries its density at the inlet.
    in.waterMass = double(dv.Vw) * double(dv.Fw) / 1000;
    in.fluid = fluid;
    if (fluid.kind != FluidKind::Water) in.waterMass *= PropertiesAt(fluid, in.tw1).density / 1000;
    in.foulingWater = foulingWater;
    in.foulingAir = foulingAir;
    return in;
}

namespace {
// A rating refused after solving: none of the solution's figures, only the fluid and the reason.
PhysicalRating NoRating(const RatingInputs& in, const char* problem) {
    PhysicalRating none;
    none.fluid = in.fluid;
    none.problem = problem;
    return none;
}
} // namespace

namespace {

// What the rating reads of the coil and the air, independent of the water's flow and of the mean
// temperatures its properties are taken at.
struct Setup {
    Geometry g;
    Streams s; // the water's mass and heat capacity set per solution
    PlainFinGeometry fins{};
    double d1 = 0, rho1 = 0, moistMass = 0, gMax = 0, finLength = 0, wallR = 0, flowArea = 0, foulingR = 0;
};

// The air's capacity rate, W/K: on a wet surface m·b, b the slope of the saturation enthalpy (at
// most its slope at the entering dry bulb).
double AirCapacity(const RatingInputs& in, const Streams& s) {
    return s.airMass * std::max(MoistHeatCapacity(s.d1), Saturated(in.t1, in.patm).slope);
}

// A water flow (kg/s) whose capacity rate lies below a thirtieth of the air's (see Prepare).
bool TooLittleWater(const RatingInputs& in, const Streams& s, double waterMass) {
    return AirCapacity(in, s) > 30 * waterMass * PropertiesAt(in.fluid, in.tw1).cp;
}

// The least water flow the rating accepts, kg/s.
double LeastWaterMass(const RatingInputs& in, const Streams& s) {
    return AirCapacity(in, s) / (30 * PropertiesAt(in.fluid, in.tw1).cp);
}

// Checks the inputs and works out the set-up; false with the reason in `problem`.
bool Prepare(const RatingInputs& in, Setup& su, std::string& problem) {
    Geometry& g = su.g;
    if (!MakeGeometry(in, g, problem)) return false;
    const double d1 = in.d1 / 1000;
    if (!(in.airflow > 0) || !(in.waterMass > 0)) {
        problem = "no air or no water flow";
        return false;
    }
    if (!(in.foulingWater >= 0) || !(in.foulingAir >= 0) || !std::isfinite(in.foulingWater + in.foulingAir)) {
        problem = "a fouling resistance is negative or not a number";
        return false;
    }
    if (!(in.t1 > in.tw1) || !(in.tw1 > FreezingPoint(in.fluid)) || !(d1 >= 0) || !(in.patm > 0)) {
        problem = in.fluid.kind == FluidKind::Water
                      ? "the water must enter above 0 °C and colder than the air"
                      : "the fluid must enter above its freezing point and colder than the air";
        return false;
    }
    // Entering air wetter than saturated air at its dry bulb (fog, or a moisture content typed for
    // another temperature) is no state a coil receives: its row-by-row solution condenses the
    // excess at once and leaves the inlets' bounds. Saturated air as the panels show it passes.
    if (const auto beyond = BeyondSaturation(in.t1, in.d1, in.patm); !beyond || *beyond > kSaturationSlack) {
        problem = "the entering air holds more moisture than saturated air at its dry bulb: no such air";
        return false;
    }
    su.d1 = d1;
    su.rho1 = MoistDensity(in.t1, d1, in.patm);
    su.moistMass = in.airflow / 3600 / in.Qty * su.rho1;
    Streams& s = su.s;
    s.airMass = su.moistMass / (1 + d1);
    s.t1 = in.t1;
    s.d1 = d1;
    s.patm = in.patm;
    s.waterMass = in.waterMass;
    s.tw1 = in.tw1;
    // A water flow whose capacity rate is a small fraction of the air's leaves every element at the
    // air's state: the element's water factor k = 1 − exp(−(Ca/Cw)·(1 − e^−NTU)) rounds to 1 and the
    // element cannot be inverted. On a wet surface the air's capacity is m·b, b the slope of the
    // saturation enthalpy (at most its slope at the entering dry bulb). No coil runs with the water's
    // capacity rate below a thirtieth of the air's (ordinary coils lie near Ca/Cw = 0.3 .. 3).
    if (TooLittleWater(in, su.s, in.waterMass)) {
        problem = "the water flow is too small for the air flow (below 1/30 of its capacity rate)";
        return false;
    }
    su.fins = PlainFinGeometry{g.dc, g.pt, g.pl, g.fp, g.dh, g.rows};
    su.gMax = su.moistMass / g.ac;
    su.finLength = SchmidtFinLength(g.dc, g.pt, g.pl);
    su.wallR = std::log(g.dOut / g.dIn) / (2 * kPi * kTubeConductivity * g.rows * g.tubes * g.L);
    su.flowArea = g.circuits * kPi * g.dIn * g.dIn / 4;
    // Fouling in series with the tube wall: the water side's per inside area, the air side's per
    // outside area. The air side's deposit lies under the film over fins and tubes alike and is
    // taken as a film of uniform resistance on the whole outer area (not weighted by the fin
    // efficiency, a small fraction of a small resistance); the wet surface is the deposit's outer
    // face, so the enthalpy potential acts across the air film alone.
    // Typical water-side design values, m²·K/W (h·ft²·°F/Btu): 0.000088 (0.0005) for distilled or
    // closed-cycle water, 0.000176 (0.001) for treated cooling-tower make-up and city water below
    // 52 °C (TEMA Standards, 9th ed. 2007, table RGP-T-2.4); 0.000044 (0.00025), the chilled-water
    // allowance of the chiller rating standard ARI 550/590 before 2003. Default 0: a clean coil.
    su.foulingR = in.foulingWater / g.ai + in.foulingAir / g.ao;
    return true;
}

// The film coefficients and conductances at a water flow (kg/s of one coil) with the air's
// properties at airMean and the fluid's at waterMean; the air side's friction factor too unless
// friction is false (a search for the flow needs none).
struct Films {
    Conductances c;
    FluidProperties fp;
    double ho = 0, hi = 0, fFan = 0, re = 0, reW = 0, vW = 0, prW = 0;
};

bool FilmsAt(const RatingInputs& in, const Setup& su, double waterMass, double airMean, double waterMean,
             Films& f, std::string& problem, bool friction = true) {
    const Geometry& g = su.g;
    const double d1 = su.d1;
    const double mu = AirViscosity(airMean);
    const double cp = MoistHeatCapacity(d1) / (1 + d1);
    const double pr = cp * mu / AirConductivity(airMean);
    f.re = su.gMax * g.dc / mu;
    // An air flow of a few millimetres a second or of hundreds of metres a second lies beyond
    // any coil and beyond the correlation's logarithms (ln Re = 0 at Re = 1): not rated.
    if (!(f.re >= 10 && f.re <= 1e6)) {
        problem = "the air flow lies beyond any coil (collar Reynolds number " + Fmt(f.re, 0) + ")";
        return false;
    }
    const double j = WangColburnJ(f.re, su.fins);
    if (friction) f.fFan = WangFriction(f.re, su.fins);
    f.ho = j * su.gMax * cp / std::pow(pr, 2.0 / 3.0);
    const double finX = std::sqrt(2 * f.ho / (kFinConductivity * g.delta)) * su.finLength;

    f.fp = PropertiesAt(in.fluid, waterMean);
    const double rhoW = f.fp.density;
    const double muW = f.fp.viscosity;
    const double cpW = f.fp.cp;
    f.vW = waterMass / (rhoW * su.flowArea);
    f.reW = rhoW * f.vW * g.dIn / muW;
    f.prW = cpW * muW / f.fp.conductivity;
    // A tube flow of a creeping film or beyond any pump lies outside every tube correlation.
    if (!(f.reW >= 1 && f.reW <= 1e8)) {
        problem = "the water flow lies beyond any coil (tube Reynolds number " + Fmt(f.reW, 0) + ")";
        return false;
    }
    f.hi = TubeNusselt(f.reW, f.prW, g.dIn, g.L) * f.fp.conductivity / g.dIn;
    if (!(f.ho > 0 && std::isfinite(f.ho) && f.hi > 0 && std::isfinite(f.hi) && std::isfinite(finX))) {
        problem = "the flows give no film coefficient on the air or the water side";
        return false;
    }
    f.c.airHA = f.ho * g.ao;
    f.c.finAreaRatio = g.af / g.ao;
    f.c.finX = finX;
    f.c.waterR = 1 / (f.hi * g.ai) + su.wallR + su.foulingR;
    return true;
}

} // namespace

PhysicalRating RateCoil(const RatingInputs& in) {
    PhysicalRating r;
    r.fluid = in.fluid;
    Setup su;
    if (!Prepare(in, su, r.problem)) return r;
    const Geometry& g = su.g;
    const double d1 = su.d1, rho1 = su.rho1, gMax = su.gMax, wallR = su.wallR, foulingR = su.foulingR;
    Streams s = su.s;

    // Air properties at the air's mean temperature and water properties at the water's, both
    // first estimated from the inlets and then taken from the first solution.
    double airMean = 0.5 * (in.t1 + in.tw1), waterMean = in.tw1 + 2.5;
    CoilSolution sol;
    Films f;
    for (int pass = 0; pass < 2; ++pass) {
        if (!FilmsAt(in, su, in.waterMass, airMean, waterMean, f, r.problem)) return r;
        r.fluidMean = waterMean;
        r.fluidProps = f.fp;
        s.waterCp = f.fp.cp;
        // The first solution only places the mean temperatures of the properties: a
        // thousandth of a kelvin serves.
        sol = SolveCoil(s, f.c, g.rows, 1, pass == 0 ? 0.0 : sol.tw2, pass == 0 ? 1e-3 : 1e-9,
                        pass == 0 ? 0.0 : sol.slope);
        if (!sol.converged) {
            r.problem = "the row-by-row solution did not converge";
            return r;
        }
        airMean = 0.5 * (in.t1 + sol.leaving.t);
        waterMean = 0.5 * (in.tw1 + sol.tw2);
    }
    const double ho = f.ho, hi = f.hi, fFan = f.fFan, re = f.re, reW = f.reW, vW = f.vW, prW = f.prW;
    const double rhoW = f.fp.density;

    const double d2 = sol.leaving.d;
    r.t2 = sol.leaving.t;
    r.d2 = d2 * 1000;
    r.rh2 = RelativeHumidityOf(r.t2, d2, in.patm);
    r.ts2 = WetBulbOf(r.t2, d2, in.patm);
    r.qTotal = sol.q * in.Qty / 1000;
    // The enthalpy drop splits exactly into (1010 + 1840·d2)·(t1 − t2) and (d1 − d2)·(2501000 +
    // 1840·t1); the condensate's own enthalpy (about 1 % of the duty) is not counted, as in the
    // check's capacity from the enthalpy drop.
    r.qSensible = s.airMass * MoistHeatCapacity(d2) * (in.t1 - r.t2) * in.Qty / 1000;
    r.shr = r.qTotal > 0 ? r.qSensible / r.qTotal : 0;
    r.condensate = s.airMass * (d1 - d2) * 3600 * in.Qty;
    r.tw2 = sol.tw2;
    r.wetFraction = sol.wetFraction;
    r.ua = sol.dryUA;
    r.airH = ho;
    r.waterH = hi;
    r.finEfficiency = sol.finEfficiency;
    {
        const double etaO = 1 - g.af / g.ao * (1 - sol.finEfficiency);
        r.airR = 1 / (etaO * ho * g.ao);
    }
    r.wallR = wallR;
    r.waterR = 1 / (hi * g.ai);
    r.foulingR = foulingR;
    r.foulingWater = in.foulingWater;
    r.foulingAir = in.foulingAir;
    r.geometry = {g.ao, g.af, g.ai, g.ac, g.dh};
    r.airRe = re;
    r.waterRe = reW;
    r.waterVelocity = vW;
    r.path = sol.rows;

    // Air: core friction plus flow acceleration, Kays & London (1984) eq. 2-26a without the entry
    // and exit losses (the correlation's f includes them as measured).
    const double rho2 = MoistDensity(r.t2, d2, in.patm);
    const double rhoMean = 2 / (1 / rho1 + 1 / rho2);
    const double fEff = fFan * (1 + (kWetFrictionFactor - 1) * r.wetFraction);
    r.dpAir = gMax * gMax / (2 * rho1) *
              ((1 + g.sigma * g.sigma) * (rho1 / rho2 - 1) + fEff * (g.ao / g.ac) * (rho1 / rhoMean));
    // Water: Darcy–Weisbach over one circuit of `passes` tube lengths and passes − 1 return bends.
    const double fD = ChurchillFriction(reW, kTubeRoughness / g.dIn);
    const double bends = std::max(0.0, g.passes - 1);
    r.dpWater = (fD * g.passes * g.L / g.dIn + bends * ReturnBendLoss(kTubeRoughness / g.dIn)) * rhoW * vW *
                vW / 2 / 1000;

    // Notes.
    if (auto note = detail::AirSideRangeNote(g, re)) r.notes.push_back(*note);
    if (reW < 2300) {
        const std::string value = Fmt(reW, 0);
        r.notes.push_back({"water-laminar",
                           "管内水为层流（Re " + value + " < 2300）：水侧换热系数按层流发展段计算，误差大",
                           "laminar water flow (Re " + value +
                               " < 2300): the water-side coefficient is that of developing laminar flow, "
                               "far less certain"});
    } else if (reW < 1e4) {
        const std::string value = Fmt(reW, 0);
        r.notes.push_back(
            {"water-transition",
             "管内水为过渡流（Re " + value + "，2300～10000）：水侧换热系数按层流与紊流插值，误差大",
             "transitional water flow (Re " + value +
                 ", 2300 .. 10000): the water-side coefficient is interpolated between laminar "
                 "and turbulent, far less certain"});
    }
    // Gnielinski's Prandtl numbers (0.5 .. 2000); water between 0 and 40 °C lies at 4 .. 13.
    if (prW < 0.5 || prW > 2000)
        r.notes.push_back({"water-prandtl-range",
                           "管内流体Pr " + Fmt(prW, 2) + "超出Gnielinski关联式的0.5～2000",
                           "tube-side Prandtl number " + Fmt(prW, 2) +
                               " outside the 0.5 .. 2000 of Gnielinski's correlation"});
    // The water property fits span 0 .. 40 °C; a glycol's tables its freezing point .. 100 °C.
    if (in.fluid.kind == FluidKind::Water) {
        for (auto [t, zh, en] : {std::tuple{in.tw1, "进水温度", "entering water"},
                                 std::tuple{sol.tw2, "出水温度", "leaving water"}})
            if (t < 0 || t > 40)
                r.notes.push_back({"water-properties-range",
                                   std::string(zh) + Fmt(t, 1) + "℃超出水物性拟合范围0～40℃",
                                   std::string(en) + " " + Fmt(t, 1) +
                                       " °C outside the 0 .. 40 °C of the water property fits"});
    } else if (!PropertiesCover(in.fluid, in.tw1) || !PropertiesCover(in.fluid, sol.tw2)) {
        r.notes.push_back(
            {"fluid-properties-range", FluidLabelZh(in.fluid) + "温度超出物性表范围（冰点～100℃）",
             FluidLabelEn(in.fluid) + " temperature outside its property tables (freezing point .. 100 °C)"});
    }
    // The solution must stay within what a coil can do: air and water between the two inlets, no
    // moisture gained. A solution outside them (seen only on inputs far from any coil, found by
    // fuzzing) is reported as no rating rather than as figures no coil can give.
    const double slack = 1e-6 * (1 + std::fabs(in.t1) + std::fabs(in.tw1));
    {
        const bool airInside = r.t2 >= in.tw1 - slack && r.t2 <= in.t1 + slack;
        const bool waterInside = r.tw2 >= in.tw1 - slack && r.tw2 <= in.t1 + slack;
        const bool noGain = r.d2 <= in.d1 * (1 + 1e-9) + 1e-9;
        if (!(airInside && waterInside && noGain)) {
            return NoRating(in, "the row-by-row solution left the bounds of the inlets: no rating");
        }
    }
    // Flows far beyond any coil's (a water flow of tons per second in one tube) overflow the
    // pressure drops or the Reynolds numbers: such a rating has no figures to report.
    for (double x :
         {r.t2, r.d2, r.rh2, r.ts2, r.qTotal, r.qSensible, r.shr, r.condensate, r.tw2, r.wetFraction, r.dpAir,
          r.dpWater, r.ua, r.airH, r.waterH, r.finEfficiency, r.airRe, r.waterRe, r.waterVelocity})
        if (!std::isfinite(x)) {
            return NoRating(in, "the flows lie beyond any coil's range: the rating has no finite figures");
        }
    r.ok = true;
    return r;
}

LeavingFlow WaterMassForLeaving(const RatingInputs& in, double leaving, double least, double most,
                                double slopeHint) {
    using Found = LeavingFlow::Found;
    Setup su;
    std::string problem;
    if (!Prepare(in, su, problem) || !(leaving > in.tw1 && leaving < in.t1) || !(least < most))
        return {Found::None, 0};
    const double span = in.t1 - in.tw1;
    const double waterMean = 0.5 * (in.tw1 + leaving);
    double airMean = 0.5 * (in.t1 + in.tw1);
    Streams s = su.s;
    AirPoint air{in.t1, su.d1, 0};
    // The fluid's inlet as the march finds it, less its own, at the flow e^x: rises with the flow
    // (more fluid warms less on its way to the same leaving temperature). The air's mean follows
    // each full march.
    auto residual = [&](double x) -> std::optional<double> {
        Films f;
        if (!FilmsAt(in, su, std::exp(x), airMean, waterMean, f, problem, false)) return std::nullopt;
        s.waterMass = std::exp(x);
        s.waterCp = f.fp.cp;
        AirPoint out = air;
        const double twi = WaterInletFor(s, f.c, su.g.rows, leaving, out);
        if (!std::isfinite(twi)) return std::nullopt;
        if (twi > in.tw1 - span) {
            air = out;
            airMean = 0.5 * (in.t1 + air.t);
        }
        return twi - in.tw1;
    };
    // The flows searched, as ln(kg/s): from the least the rating accepts (a thirtieth of the air's
    // capacity rate, see Prepare) or the caller's least, to the caller's most (or twenty e-folds
    // above the first estimate).
    const double accepted = std::log(LeastWaterMass(in, s) * (1 + 1e-9));
    const double xLo = least > 0 ? std::max(accepted, std::log(least)) : accepted;
    const double xHi = std::isfinite(most) ? std::log(most) : std::log(in.waterMass) + 20;
    if (!(xLo < xHi)) return {Found::None, 0};
    // Beyond the lower end: below the caller's range, or no accepted flow leaves the fluid warm enough.
    const Found below = xLo > accepted ? Found::Below : Found::None;
    const Found above = std::isfinite(most) ? Found::Above : Found::None;

    // The secant on ln(flow) from the first estimate, its first step Newton's with the slope
    // d(twi)/d(ln m) = (leaving − twi)·(1 − ε), ε the share by which the heat grows with the flow
    // (taken as 0.35: coils lie near 0.2 .. 0.5), kept inside the bracket once the root is
    // bracketed (halving it where the secant leaves it) and within the range: a point at the
    // range's end where the residual keeps its sign tells a root beyond it. The flow is wanted to a
    // hundred-thousandth of itself: the miss of the fluid inlet within 10⁻⁵ of its slope over
    // ln(flow) (the secant's, or the first estimate's), and never above 10⁻⁴ K. A coil whose heat
    // grows almost as fast as its flow (ε near 1, the fluid's rise barely changing) has a slope of a
    // few tenths of a kelvin: a fixed tolerance in kelvin would leave its flow a few tenths of a
    // per cent off, a third of a 0.01 m/s step.
    constexpr double kShare = 1e-5, kMostMiss = 1e-4;
    constexpr double kMaxStep = 1.0;     // ln flow, while the root is not bracketed
    double lo = xLo, hi = xHi;           // the root lies between
    bool loSeen = false, hiSeen = false; // the residual was found below 0 at lo, above at hi
    double next = 0, prevX = 0, prevF = 0, slopeSeen = 0;
    // Newton's step from x with the first slope (the hint, or the estimate from the fluid's rise).
    auto newton = [&](double x, double fx) {
        const double slope = slopeHint > 0 ? slopeHint : 0.65 * (leaving - (in.tw1 + fx));
        return slope > 0 ? x - fx / slope : x + (fx < 0 ? 0.15 : -0.15);
    };
    // A root beyond the range: the flow told is the secant's extrapolation from the last two
    // points, or Newton's from the one (an estimate, for the reasons a coil misses).
    auto beyond = [&](Found kind, int it, double x, double fx) -> LeavingFlow {
        if (kind == Found::None) return {kind, 0};
        double guess = it > 1 && fx != prevF ? x - fx * (x - prevX) / (fx - prevF) : newton(x, fx);
        if (!std::isfinite(guess)) guess = x;
        return {kind, std::exp(kind == Found::Above ? std::max(guess, x) : std::min(guess, x))};
    };
    // The first march, at the first estimate, sees air of the inlets' mean: the air's mean then
    // moves by kelvins, enough to move the fluid inlet found by thousandths. Its point only places
    // the second (Newton's step); brackets, the ends of the range and the secants take the points
    // from the second on, whose air moves by thousandths of a kelvin.
    for (int it = 0; it < 80; ++it) {
        double x = 0;
        if (it == 0) {
            x = std::clamp(std::log(in.waterMass), xLo, xHi);
        } else if (it == 1) {
            x = std::clamp(std::clamp(next, prevX - kMaxStep, prevX + kMaxStep), xLo, xHi);
        } else if (loSeen && hiSeen) {
            x = next > lo && next < hi ? next : 0.5 * (lo + hi);
        } else if (loSeen) {
            x = std::min(xHi, std::clamp(next, lo + 1e-3, lo + kMaxStep));
        } else {
            x = std::max(xLo, std::clamp(next, hi - kMaxStep, hi - 1e-3));
        }
        const auto f = residual(x);
        if (!f) return {Found::None, 0};
        const double fx = *f;
        if (it == 0) {
            next = newton(x, fx);
            prevX = x;
            continue;
        }
        const double slopeNow = slopeSeen > 0 ? slopeSeen : 0.65 * (leaving - (in.tw1 + fx));
        if (std::fabs(fx) < std::min(kMostMiss, kShare * std::fabs(slopeNow)))
            return {Found::Flow, std::exp(x), slopeSeen};
        if (fx < 0) {
            if (x >= xHi) return beyond(above, it, x, fx);
            lo = x, loSeen = true;
        } else {
            if (x <= xLo) return beyond(below, it, x, fx);
            hi = x, hiSeen = true;
        }
        if (loSeen && hiSeen && hi - lo < 1e-12) return {Found::Flow, std::exp(x), slopeSeen};
        if (it == 1) {
            next = newton(x, fx);
        } else {
            if (fx != prevF) slopeSeen = (fx - prevF) / (x - prevX);
            next = fx != prevF ? x - fx * (x - prevX) / (fx - prevF) : 0.5 * (lo + hi);
        }
        prevX = x;
        prevF = fx;
    }
    return {Found::None, 0};
}

std::vector<PhysicalLine> PhysicalLinesZh(const PhysicalRating& r) {
    if (!r.ok) return {{"无物理模型结果", r.problem, ""}};
    const struct {
        const char* label;
        double value;
        int decimals;
        const char* unit;
    } figures[] = {
        {"出风干球温度 2p", r.t2, 2, "℃"},
        {"出风含湿量", r.d2, 3, "g/kg"},
        {"出风相对湿度", r.rh2, 1, "%"},
        {"出风湿球温度", r.ts2, 2, "℃"},
        {"总冷量", r.qTotal, 2, "kW"},
        {"显热冷量", r.qSensible, 2, "kW"},
        {"显热比 SHR", r.shr, 3, ""},
        {"凝结水量", r.condensate, 2, "kg/h"},
        {"冷水终温", r.tw2, 2, "℃"},
        {"湿工况面积比例", r.wetFraction, 3, ""},
        {"空气阻力", r.dpAir, 1, "Pa"},
        {"水阻力", r.dpWater, 2, "kPa"},
        {"传热量 UA（干）", r.ua, 1, "W/K"},
        {"空气侧换热系数", r.airH, 2, "W/(m²·K)"},
        {"水侧换热系数", r.waterH, 1, "W/(m²·K)"},
        {"翅片效率（干）", r.finEfficiency, 4, ""},
        {"水侧污垢热阻", r.foulingWater, 6, "m²·K/W"},
        {"空气侧污垢热阻", r.foulingAir, 6, "m²·K/W"},
    };
    std::vector<PhysicalLine> out;
    for (const auto& f : figures)
        out.push_back({f.label, RoundStr(f.value, f.decimals), f.unit});
    // A glycol: what flows in the tubes and its properties at its mean temperature.
    if (r.fluid.kind != FluidKind::Water) {
        const FluidProperties& fp = r.fluidProps;
        out.push_back({"介质", FluidLabelZh(r.fluid), ""});
        out.push_back({"介质平均温度", RoundStr(r.fluidMean, 2), "℃"});
        out.push_back({"介质密度", RoundStr(fp.density, 1), "kg/m³"});
        out.push_back({"介质比热", RoundStr(fp.cp, 0), "J/(kg·K)"});
        out.push_back({"介质导热系数", RoundStr(fp.conductivity, 4), "W/(m·K)"});
        out.push_back({"介质粘度", RoundStr(fp.viscosity * 1000, 3), "mPa·s"});
        out.push_back({"介质冰点", RoundStr(FreezingPoint(r.fluid), 1), "℃"});
    }
    for (const auto& n : r.notes)
        out.push_back({"说明", n.zh, ""});
    return out;
}

} // namespace quelvane::physics
