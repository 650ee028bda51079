#include "physics/Heating.h"

#include <algorithm>
#include <cmath>

#include "air/Saturation.h"
#include "air/Steam.h"
#include "numbers/NumText.h"
#include "physics/CoilGeometry.h"
#include "physics/Correlations.h"

namespace quelvane::physics {

using detail::Geometry;
using detail::kPi;

namespace {

constexpr double kKelvin = 273.15;
// The program's steam latent heat is in kcal/kg: 1 kcal (international table) = 4.1868 kJ.
constexpr double kKcal = 4.1868;

// Condensing steam inside horizontal tubes. Chato (1962), "Laminar condensation inside horizontal
// and inclined tubes", ASHRAE Journal 4(2), 52–60 (as Incropera & DeWitt, 6th ed., eq. 10.41):
//   h = 0.555·[g·ρl·(ρl − ρv)·kl³·h'fg / (μl·(Tsat − Tw)·D)]^(1/4), h'fg = hfg + 3/8·cpl·(Tsat − Tw),
// for stratified flow at vapour Reynolds numbers below 35,000 at the inlet (a heating coil's steam
// enters at a few m/s: Re of the order of 10⁴). For saturated steam of 0 .. 1.4 MPa gauge in tubes
// of 8 .. 16 mm bore it gives 8,300 .. 20,000 W/(m²·K) for wall drops of 30 .. 2 K. The rating
// takes 8,000 W/(m²·K), below that whole range: a conservative constant that needs no wall
// temperature and no steam tables. Against the air side (ηo·h_o·Ao/Ai of a few hundred to a
// thousand W/(m²·K) per inside area) the steam film holds a tenth or less of the resistance; the
// fin, wall and fouling resistances count in full.
static_assert(kSteamCondensingH == 8000.0, "the reasoning above is for 8000 W/(m²·K)");

std::string Fmt(double x, int decimals) {
    return RoundStr(x, decimals);
}

HeatingRating Refuse(HeatingRating r, const char* input, std::string en, std::string zh) {
    r.ok = false;
    r.input = input;
    r.problem = std::move(en);
    r.problemZh = std::move(zh);
    return r;
}

void TubeFlowNotes(double reW, double prW, std::vector<RatingNote>& notes) {
    if (reW < 2300)
        notes.push_back(
            {"water-laminar",
             "管内水为层流（Re " + Fmt(reW, 0) + " < 2300）：水侧换热系数按层流发展段计算，误差大",
             "laminar water flow (Re " + Fmt(reW, 0) +
                 " < 2300): the water-side coefficient is that of developing laminar flow, "
                 "far less certain"});
    else if (reW < 1e4)
        notes.push_back(
            {"water-transition",
             "管内水为过渡流（Re " + Fmt(reW, 0) + "，2300～10000）：水侧换热系数按层流与紊流插值，误差大",
             "transitional water flow (Re " + Fmt(reW, 0) +
                 ", 2300 .. 10000): the water-side coefficient is interpolated between laminar and "
                 "turbulent, far less certain"});
    if (prW < 0.5 || prW > 2000)
        notes.push_back({"water-prandtl-range",
                         "管内流体Pr " + Fmt(prW, 2) + "超出Gnielinski关联式的0.5～2000",
                         "tube-side Prandtl number " + Fmt(prW, 2) +
                             " outside the 0.5 .. 2000 of Gnielinski's correlation"});
}

} // namespace

double HotWaterHeatCapacity(double t) {
    return 4219.4049 - 2.9364219 * t + 0.072455128 * t * t - 7.2039627e-4 * t * t * t +
           2.8613054e-6 * t * t * t * t;
}

double HotWaterViscosity(double t) {
    return 2.8947187e-5 * std::exp(510.38477 / (t + kKelvin - 149.3));
}

double HotWaterConductivity(double t) {
    return 0.55641049 + 0.0023741803 * t - 1.3829254e-5 * t * t + 2.3640249e-8 * t * t * t;
}

FluidProperties HeatingFluidAt(const Fluid& f, double t) {
    if (f.kind == FluidKind::Water)
        return {WaterDensity(t), HotWaterHeatCapacity(t), HotWaterConductivity(t), HotWaterViscosity(t)};
    return PropertiesAt(f, t);
}

HeatingRating RateHeatingCoil(const HeatingInputs& hin) {
    const RatingInputs& in = hin.coil;
    const bool steam = hin.source == HeatSource::Steam;
    HeatingRating r;
    r.source = hin.source;
    Geometry g;
    std::string why;
    if (!detail::MakeGeometry(in, g, why)) return Refuse(r, "coil", why, "换热器尺寸、管或翅片参数不成立");
    const double d1 = in.d1 / 1000;
    if (!(in.airflow > 0) || !std::isfinite(in.airflow))
        return Refuse(r, "airflow", "no air flow: the air flow must be positive", "处理风量须大于0");
    if (!(d1 >= 0) || !(in.patm > 0) || !std::isfinite(in.t1))
        return Refuse(r, "air", "no entering air state", "进风状态不成立");
    if (const auto beyond = BeyondSaturation(in.t1, in.d1, in.patm); !beyond || *beyond > kSaturationSlack)
        return Refuse(r, "air",
                      "the entering air holds more moisture than saturated air at its dry bulb: no such air",
                      "进风含湿量超过其干球温度下的饱和含湿量");
    if (!(in.foulingWater >= 0) || !(in.foulingAir >= 0) || !std::isfinite(in.foulingWater + in.foulingAir))
        return Refuse(r, "fouling", "a fouling resistance is negative or not a number", "污垢热阻不能为负");

    double tHot = in.tw1; // the tube side's entering temperature
    if (steam) {
        const double p = hin.steamGauge;
        if (!SteamPressureInRange(p))
            return Refuse(r, "steam-pressure",
                          "steam pressure " + (std::isfinite(p) ? DblStr(p) : std::string("?")) +
                              " MPa lies outside 0 .. 1.4 MPa gauge",
                          "蒸汽压力" + (std::isfinite(p) ? DblStr(p) : std::string("?")) +
                              "MPa不在0～1.4MPa之间");
        tHot = SteamSatTemperature(p);
        r.steamTemperature = tHot;
        r.latentHeat = SteamLatentHeat(p) * kKcal;
        if (!(tHot > in.t1))
            return Refuse(r, "steam-pressure",
                          "steam of " + DblStr(p) + " MPa (" + Fmt(tHot, 1) +
                              " °C) is not warmer than the air (" + Fmt(in.t1, 1) + " °C): it cannot heat it",
                          "蒸汽温度" + Fmt(tHot, 1) + "℃不高于进风温度" + Fmt(in.t1, 1) + "℃，不能加热");
    } else {
        if (const auto fp = FluidProblem(in.fluid)) return Refuse(r, "fluid", fp->en, fp->zh);
        if (!std::isfinite(in.tw1) || !(in.tw1 > in.t1))
            return Refuse(r, "tw1",
                          "the water (" + Fmt(in.tw1, 1) + " °C) must enter warmer than the air (" +
                              Fmt(in.t1, 1) + " °C) to heat it",
                          "热水初温" + Fmt(in.tw1, 1) + "℃须高于进风温度" + Fmt(in.t1, 1) + "℃");
        if (!(in.tw1 > FreezingPoint(in.fluid)))
            return Refuse(r, "tw1", "the water enters at or below its freezing point",
                          "热水初温不高于其冰点");
        if (!(in.waterMass > 0) || !std::isfinite(in.waterMass))
            return Refuse(r, "water-flow", "no water flow: the water flow must be positive", "水流量须大于0");
    }

    const double rho1 = MoistDensity(in.t1, d1, in.patm);
    const double moistMass = in.airflow / 3600 / in.Qty * rho1;
    Streams s;
    s.airMass = moistMass / (1 + d1);
    s.t1 = in.t1;
    s.d1 = d1;
    s.patm = in.patm;
    s.waterMass = in.waterMass;
    s.tw1 = in.tw1;
    const double ca = s.airMass * MoistHeatCapacity(d1); // the air's capacity rate, W/K
    if (!steam) {
        r.fluidDensity = HeatingFluidAt(in.fluid, in.tw1).density;
        // As in the cooling rating: below a thirtieth of the air's capacity rate the elements cannot
        // be inverted (no coil runs there).
        if (ca > 30 * in.waterMass * HeatingFluidAt(in.fluid, in.tw1).cp)
            return Refuse(r, "water-flow",
                          "the water flow is too small for the air flow (below 1/30 of its capacity rate)",
                          "水流量相对风量过小（热容量不足空气的1/30）");
    }

    const PlainFinGeometry fins{g.dc, g.pt, g.pl, g.fp, g.dh, g.rows};
    const double gMax = moistMass / g.ac;
    const double finLength = SchmidtFinLength(g.dc, g.pt, g.pl);
    const double wallR =
        std::log(g.dOut / g.dIn) / (2 * kPi * detail::kTubeConductivity * g.rows * g.tubes * g.L);
    const double flowArea = g.circuits * kPi * g.dIn * g.dIn / 4;
    const double foulingR = in.foulingWater / g.ai + in.foulingAir / g.ao;

    double airMean = 0.5 * (in.t1 + tHot), waterMean = steam ? tHot : in.tw1 - 5;
    double ho = 0, hi = 0, fFan = 0, re = 0, reW = 0, vW = 0, rhoW = 0, finX = 0, prW = 0, etaO = 0, ua = 0;
    CoilSolution sol;
    for (int pass = 0; pass < 2; ++pass) {
        const double mu = AirViscosity(airMean);
        const double cp = MoistHeatCapacity(d1) / (1 + d1);
        const double pr = cp * mu / AirConductivity(airMean);
        re = gMax * g.dc / mu;
        if (!(re >= 10 && re <= 1e6))
            return Refuse(r, "airflow",
                          "the air flow lies beyond any coil (collar Reynolds number " + Fmt(re, 0) + ")",
                          "风量超出换热器的范围（Re " + Fmt(re, 0) + "）");
        const double j = WangColburnJ(re, fins);
        fFan = WangFriction(re, fins);
        ho = j * gMax * cp / std::pow(pr, 2.0 / 3.0);
        finX = std::sqrt(2 * ho / (detail::kFinConductivity * g.delta)) * finLength;
        if (steam) {
            hi = kSteamCondensingH;
        } else {
            const FluidProperties fp = HeatingFluidAt(in.fluid, waterMean);
            rhoW = fp.density;
            vW = in.waterMass / (rhoW * flowArea);
            reW = rhoW * vW * g.dIn / fp.viscosity;
            prW = fp.cp * fp.viscosity / fp.conductivity;
            if (!(reW >= 1 && reW <= 1e8))
                return Refuse(r, "water-flow",
                              "the water flow lies beyond any coil (tube Reynolds number " + Fmt(reW, 0) +
                                  ")",
                              "水流量超出换热器的范围（Re " + Fmt(reW, 0) + "）");
            hi = TubeNusselt(reW, prW, g.dIn, g.L) * fp.conductivity / g.dIn;
            s.waterCp = fp.cp;
        }
        if (!(ho > 0 && std::isfinite(ho) && hi > 0 && std::isfinite(hi) && std::isfinite(finX)))
            return Refuse(r, "", "the flows give no film coefficient on the air or the tube side",
                          "空气侧或管内换热系数不成立");
        Conductances c;
        c.airHA = ho * g.ao;
        c.finAreaRatio = g.af / g.ao;
        c.finX = finX;
        c.waterR = 1 / (hi * g.ai) + wallR + foulingR;
        etaO = 1 - c.finAreaRatio * (1 - FinEfficiency(finX));
        ua = 1 / (1 / (etaO * c.airHA) + c.waterR);
        double t2 = 0;
        if (steam) {
            // The tube side at the saturation temperature throughout: each row an isothermal wall,
            // ε_row = 1 − exp(−NTU/N) whatever the flow arrangement, NTU = UA / Ca.
            const double decay = std::exp(-ua / ca / g.rows);
            sol.rows.assign(g.rows, AirPoint{});
            double t = in.t1;
            for (int k = 0; k < g.rows; ++k) {
                t = tHot - (tHot - t) * decay;
                sol.rows[k] = {t, d1, MoistEnthalpy(t, d1)};
            }
            sol.leaving = sol.rows.back();
            sol.tw2 = tHot;
            sol.q = -ca * (t - in.t1);
            sol.converged = true;
            t2 = t;
        } else {
            sol = SolveCoil(s, c, g.rows, 1, pass == 0 ? 0.0 : sol.tw2, pass == 0 ? 1e-3 : 1e-11);
            if (!sol.converged)
                return Refuse(r, "", "the row-by-row solution did not converge", "逐排计算未收敛");
            t2 = sol.leaving.t;
            waterMean = 0.5 * (in.tw1 + sol.tw2);
        }
        airMean = 0.5 * (in.t1 + t2);
    }

    const double d2 = sol.leaving.d;
    r.t2 = sol.leaving.t;
    r.d2 = d2 * 1000;
    r.rh2 = RelativeHumidityOf(r.t2, d2, in.patm);
    r.ts2 = WetBulbOf(r.t2, d2, in.patm);
    r.q = -sol.q * in.Qty / 1000;
    r.tw2 = sol.tw2;
    r.ua = ua;
    r.airH = ho;
    r.tubeH = hi;
    r.finEfficiency = FinEfficiency(finX);
    r.path = sol.rows;
    // The inner wall where the air enters: the water (or condensate) film's share of the temperature
    // difference between the tube side and the air, at the coldest water and the coldest air.
    {
        const double rIn = 1 / (hi * g.ai) + in.foulingWater / g.ai;
        const double rOut = wallR + in.foulingAir / g.ao + 1 / (etaO * ho * g.ao);
        const double tTube = steam ? tHot : sol.tw2;
        r.coldestWall = tTube - (tTube - in.t1) * rIn / (rIn + rOut);
    }
    if (steam) {
        r.condensate = r.q / r.latentHeat * 3600;
        r.fluidMass = r.condensate / 3600 / in.Qty;
    } else {
        r.fluidMass = in.waterMass;
        r.fluidCp = s.waterCp;
        r.waterVelocity = vW;
        r.waterRe = reW;
        // Water: Darcy–Weisbach over one circuit of `passes` tube lengths and passes − 1 return bends.
        const double fD = ChurchillFriction(reW, detail::kTubeRoughness / g.dIn);
        const double bends = std::max(0.0, g.passes - 1);
        r.dpWater = (fD * g.passes * g.L / g.dIn + bends * ReturnBendLoss(detail::kTubeRoughness / g.dIn)) *
                    rhoW * vW * vW / 2 / 1000;
    }
    // Air: core friction plus the flow's acceleration as it warms (Kays & London 1984, eq. 2-26a, as
    // the cooling rating; a dry surface).
    {
        const double rho2 = MoistDensity(r.t2, d2, in.patm);
        const double rhoMean = 2 / (1 / rho1 + 1 / rho2);
        r.dpAir = gMax * gMax / (2 * rho1) *
                  ((1 + g.sigma * g.sigma) * (rho1 / rho2 - 1) + fFan * (g.ao / g.ac) * (rho1 / rhoMean));
    }

    if (auto note = detail::AirSideRangeNote(g, re)) r.notes.push_back(*note);
    if (!steam) {
        TubeFlowNotes(reW, prW, r.notes);
        const auto outside = [&](double t) {
            return in.fluid.kind == FluidKind::Water ? (t < 0 || t > 100) : !PropertiesCover(in.fluid, t);
        };
        if (outside(in.tw1) || outside(sol.tw2))
            r.notes.push_back(
                {"hot-water-properties-range", FluidLabelZh(in.fluid) + "温度超出物性关系范围（水0～100℃）",
                 FluidLabelEn(in.fluid) + " temperature outside its property relations (water 0 .. 100 °C)"});
    }
    // The solution stays between the inlets: air and water between the air inlet and the tube side's.
    const double slack = 1e-6 * (1 + std::fabs(in.t1) + std::fabs(tHot));
    const bool airInside = r.t2 >= in.t1 - slack && r.t2 <= tHot + slack;
    const bool waterInside = r.tw2 >= in.t1 - slack && r.tw2 <= tHot + slack;
    if (!airInside || !waterInside)
        return Refuse(r, "", "the row-by-row solution left the bounds of the inlets: no rating",
                      "逐排计算超出进口温度范围");
    for (double x : {r.t2, r.rh2, r.ts2, r.q, r.tw2, r.dpAir, r.dpWater, r.ua, r.coldestWall})
        if (!std::isfinite(x))
            return Refuse(r, "", "the flows lie beyond any coil's range: the rating has no finite figures",
                          "流量超出范围，无有限结果");
    r.ok = true;
    return r;
}

} // namespace quelvane::physics
