// Heating coils: the row-by-row solver's dry path with water warmer than the air against a closed
// ε-NTU working, the physical rating of hot-water and steam coils, the heating check's refusals and
// the frost review.
#include <gtest/gtest.h>

#include <cmath>

#include "air/Steam.h"
#include "analysis/FrostReview.h"
#include "analysis/HeatingCheck.h"
#include "analysis/HeatingRun.h"
#include "numbers/NumText.h"
#include "physics/CoilSolver.h"
#include "physics/Correlations.h"
#include "physics/Heating.h"

using namespace quelvane;
using namespace quelvane::physics;

namespace {

// Counter-cross flow of N identical rows, by hand. Each row is a cross-flow exchanger with the air
// unmixed and the water mixed (one stream along the tube); the rows are in counterflow series
// (the water enters at the row the air leaves). Per row, NTU_r = UA / (N·Cmin):
//   air the smaller capacity (Cmin unmixed), C = Ca/Cw: ε_r = (1/C)·(1 − exp(−C·(1 − e^−NTU_r)))
//   water the smaller (Cmin mixed), C = Cw/Ca:          ε_r = 1 − exp(−(1/C)·(1 − e^−C·NTU_r))
// (Kays & London 1984, Compact Heat Exchangers, 3rd ed., Table 2-2), and N of them in counterflow
// series, X = (1 − ε_r·C)/(1 − ε_r): ε = (X^N − 1)/(X^N − C) (Kays & London 1984, eq. 2-19).
// Worked for the first case below: Ca = 2.0·(1010 + 1840·0.003) = 2031.04 W/K, Cw = 4186 W/K,
// C = 0.485198, UA = 1/(1/6000 + 1/20000) = 4615.385 W/K. Two rows: NTU_r = 2307.69/2031.04 =
// 1.136211, 1 − e^−1.136211 = 0.678957, ε_r = (1 − e^(−0.485198·0.678957))/0.485198 = 0.578463,
// X = (1 − 0.578463·0.485198)/(1 − 0.578463) = 1.706445, ε = (X² − 1)/(X² − C) = 0.787865:
// from 5 °C air and 60 °C water the air leaves at 5 + 0.787865·55 = 48.33 °C and the water at
// 60 − 0.485198·0.787865·55 = 38.98 °C.
struct Working {
    double t2, tw2;
};
Working CounterCrossByHand(double ca, double cw, double ua, int n, double t1, double tw1) {
    const double cmin = std::min(ca, cw), cmax = std::max(ca, cw), c = cmin / cmax;
    const double ntu = ua / n / cmin;
    const double er = ca <= cw ? (1 - std::exp(-c * (1 - std::exp(-ntu)))) / c
                               : 1 - std::exp(-(1 - std::exp(-c * ntu)) / c);
    const double x = std::pow((1 - er * c) / (1 - er), n);
    const double e = (x - 1) / (x - c);
    const double q = e * cmin * (tw1 - t1);
    return {t1 + q / ca, tw1 - q / cw};
}

struct HotCase {
    const char* name;
    double airMass, waterMass;
    int rows;
};

} // namespace

TEST(HeatingSolver, DryPathMatchesCounterCrossEpsNtu) {
    const HotCase cases[] = {
        {"air smaller, 1 row", 2.0, 1.0, 1},    {"air smaller, 2 rows", 2.0, 1.0, 2},
        {"air smaller, 4 rows", 2.0, 1.0, 4},   {"water smaller, 2 rows", 2.0, 0.3, 2},
        {"water smaller, 6 rows", 2.0, 0.3, 6},
    };
    for (const HotCase& k : cases) {
        SCOPED_TRACE(k.name);
        Streams s;
        s.airMass = k.airMass;
        s.t1 = 5;
        s.d1 = 0.003;
        s.waterMass = k.waterMass;
        s.waterCp = 4186;
        s.tw1 = 60;
        Conductances c;
        c.airHA = 6000; // bare surface (no fins): ηo = 1
        c.waterR = 1.0 / 20000;
        const CoilSolution sol = SolveCoil(s, c, k.rows);
        ASSERT_TRUE(sol.converged);
        const double ca = k.airMass * (1010 + 1840 * 0.003), cw = k.waterMass * 4186;
        const Working w = CounterCrossByHand(ca, cw, 1 / (1 / 6000.0 + 1 / 20000.0), k.rows, 5, 60);
        EXPECT_NEAR(sol.leaving.t, w.t2, 1e-8);
        EXPECT_NEAR(sol.tw2, w.tw2, 1e-8);
        // Heating adds no moisture and runs no surface wet.
        EXPECT_EQ(sol.leaving.d, 0.003);
        EXPECT_EQ(sol.wetFraction, 0);
        // Both sides of the balance: the heat the water gives is what the air takes (q is the heat
        // taken from the air, negative).
        EXPECT_NEAR(-sol.q, ca * (sol.leaving.t - 5), 1e-6);
        EXPECT_NEAR(-sol.q, cw * (60 - sol.tw2), 1e-6);
    }
    // The hand working of the comment above.
    const Working w = CounterCrossByHand(2031.04, 4186, 1 / (1 / 6000.0 + 1 / 20000.0), 2, 5, 60);
    EXPECT_NEAR(w.t2, 48.33, 0.005);
    EXPECT_NEAR(w.tw2, 38.98, 0.005);
}

namespace {

// The coil of the research model's heating case: 1000 × 760 mm, 2 rows, 2.5 mm fin pitch, the
// panel's 15.88 × 0.45 mm tubes on 38 × 32.91 mm with 0.15 mm fins, 10 circuits. The geometry puts
// 760 / 38 = 20 tubes in a row, and the circuits are Fl × tubes per row: Fl = 10 / 20 = 0.5, each
// circuit 2 / 0.5 = 4 tube lengths (40 tubes in 10 circuits).
RatingInputs ResearchCoil() {
    RatingInputs in;
    in.B1 = 1000;
    in.H1 = 760;
    in.Qty = 1;
    in.Row = 2;
    in.FP = 2.5;
    in.FT = 0.15;
    in.OD = 15.88;
    in.PT = 0.45;
    in.PD = 38;
    in.RD = 32.91;
    in.Fl = 0.5;
    in.tubesPerRow = 20;
    in.airflow = 6000;
    in.patm = 101325;
    in.t1 = 5;
    // 60 % at 5 °C: d = 621.98·pv / (P − pv), pv = 0.6·ps(5 °C).
    const double pv = 0.6 * SaturationPressure(5);
    in.d1 = 621.98 * pv / (101325 - pv);
    in.tw1 = 60;
    in.waterMass = 1.0;
    return in;
}

} // namespace

TEST(HeatingRating, ResearchCoilWithinAFewPerCent) {
    // The research coil model's figures for this coil and duty: 46.0 kW, air leaving 26.6 °C (a rise
    // of 21.6 K), water leaving 49.0 °C (a drop of 11.0 K). The two models' air-side correlations
    // differ (this one extrapolates Wang, Chi & Chang to 15.88 mm tubes): within 6 % on the capacity
    // and on both temperature changes.
    HeatingInputs in;
    in.coil = ResearchCoil();
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    EXPECT_NEAR(r.q, 46.0, 46.0 * 0.06);
    EXPECT_NEAR(r.t2 - 5, 21.6, 21.6 * 0.06);
    EXPECT_NEAR(60 - r.tw2, 11.0, 11.0 * 0.06);
    EXPECT_EQ(r.d2, in.coil.d1); // moisture unchanged
    EXPECT_GT(r.dpAir, 0);
    EXPECT_GT(r.dpWater, 0);
}

TEST(HeatingRating, EnergyBalanceOnBothSides) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.coil.Row = 4;
    in.coil.waterMass = 0.6;
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    // Air: dry mass from the entering density, m·(1010 + 1840·d)·(t2 − t1).
    const double d = in.coil.d1 / 1000;
    const double dry = 6000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d);
    EXPECT_NEAR(r.q, dry * (1010 + 1840 * d) * (r.t2 - 5) / 1000, 1e-6);
    // Water: m·cp·(tw1 − tw2), with the cp the solution took (the water's at its mean temperature
    // as the first solution placed it, within a tenth of a kelvin of the final mean: 3e-5 J/(kg·K)
    // per kelvin near 55 °C).
    EXPECT_NEAR(r.q, 0.6 * r.fluidCp * (60 - r.tw2) / 1000, 1e-8);
    EXPECT_NEAR(r.fluidCp, HotWaterHeatCapacity(0.5 * (60 + r.tw2)), 0.1);
    // Bounds of a heating coil: the air ends between its inlet and the water's, the water above
    // the air's inlet.
    EXPECT_GT(r.t2, 5);
    EXPECT_LT(r.t2, 60);
    EXPECT_GT(r.tw2, 5);
}

TEST(HeatingRating, MoreRowsAndWarmerWaterHeatMore) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    const double base = RateHeatingCoil(in).q;
    in.coil.Row = 4;
    EXPECT_GT(RateHeatingCoil(in).q, base);
    in.coil.Row = 2;
    in.coil.tw1 = 80;
    EXPECT_GT(RateHeatingCoil(in).q, base);
}

TEST(HeatingRating, SteamCoilIsTheAirSideEffectiveness) {
    // Steam at the saturation temperature of 0.2 MPa gauge (the program's polynomial, 133.2 °C): the
    // wall side is isothermal, so ε = 1 − exp(−NTU), NTU = UA / Ca whatever the arrangement, and the
    // condensate is Q / r with r the latent heat (kcal/kg × 4.1868 kJ/kcal).
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.source = HeatSource::Steam;
    in.steamGauge = 0.2;
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    const double ts = SteamSatTemperature(0.2);
    EXPECT_NEAR(ts, 133.232, 0.001); // the heat-source window's table
    EXPECT_EQ(r.steamTemperature, ts);
    const double d = in.coil.d1 / 1000;
    const double ca = 6000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d) * (1010 + 1840 * d);
    const double eps = 1 - std::exp(-r.ua / ca);
    EXPECT_NEAR(r.t2, 5 + eps * (ts - 5), 1e-9);
    EXPECT_NEAR(r.q, ca * (r.t2 - 5) / 1000, 1e-9);
    EXPECT_NEAR(r.condensate, r.q / (SteamLatentHeat(0.2) * 4.1868) * 3600, 1e-9);
    // Rough size: the coil that gives 46 kW with 60 °C water gives far more with 133 °C steam.
    EXPECT_GT(r.q, 80);
    EXPECT_LT(r.t2, ts);
    // The steam film is a stated constant below Chato's range for these tubes.
    EXPECT_EQ(r.tubeH, kSteamCondensingH);
}

TEST(HeatingRating, UaIsTheSeriesOfItsResistances) {
    // The coil's UA rebuilt by hand from its parts: 1/UA = 1/(ηo·h_o·Ao) + 1/(h_i·Ai) + R_wall
    // + R_f,i/Ai + R_f,o/Ao, ηo = 1 − (Af/Ao)·(1 − ηf). With r.ua, the steam case above is an
    // independent check of the row-by-row air path, not of the coefficients: this one ties the
    // coefficients together, with and without fouling (m²·K/W per inside and per outside area).
    //
    // The inner wall where the air enters divides the temperature difference between the tube
    // side (the steam, or the leaving water that meets the entering air in counter-cross flow)
    // and the entering air as the resistances in series: t_wall = t_tube − (t_tube − t1)·R_in /
    // (R_in + R_out), R_in = 1/(h_i·Ai) + R_f,i/Ai (film and fouling inside), R_out = R_wall +
    // R_f,o/Ao + 1/(ηo·h_o·Ao).
    struct Case {
        const char* name;
        HeatSource source;
        double foulingWater, foulingAir;
    } cases[] = {
        {"steam, clean", HeatSource::Steam, 0, 0},
        {"steam, fouled", HeatSource::Steam, 0.000176, 0.0001},
        {"hot water, fouled", HeatSource::HotWater, 0.000176, 0.0001},
    };
    const double pi = 3.14159265358979323846;
    const double dc = 0.01588 + 2 * 0.00015, di = 0.01588 - 2 * 0.00045;
    const double nf = 1.0 / 0.0025;
    const double af = 2 * nf * (0.76 * 2 * 0.03291 - 2 * 20 * pi * dc * dc / 4);
    const double ao = af + 2 * 20 * pi * dc * (1.0 - nf * 0.00015);
    const double ai = 2 * 20 * pi * di * 1.0;
    const double wall = std::log(0.01588 / di) / (2 * pi * 390 * 40 * 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeatingInputs in;
        in.coil = ResearchCoil();
        in.coil.foulingWater = c.foulingWater;
        in.coil.foulingAir = c.foulingAir;
        in.source = c.source;
        in.steamGauge = 0.5;
        const HeatingRating r = RateHeatingCoil(in);
        ASSERT_TRUE(r.ok) << r.problem;
        const double hi = c.source == HeatSource::Steam ? 8000 : r.tubeH;
        const double etaO = 1 - af / ao * (1 - r.finEfficiency);
        const double fouling = c.foulingWater / ai + c.foulingAir / ao;
        EXPECT_NEAR(1 / r.ua, 1 / (etaO * r.airH * ao) + 1 / (hi * ai) + wall + fouling, 1e-12);
        const double rIn = 1 / (hi * ai) + c.foulingWater / ai;
        const double rOut = wall + c.foulingAir / ao + 1 / (etaO * r.airH * ao);
        const double tube = c.source == HeatSource::Steam ? r.steamTemperature : r.tw2;
        EXPECT_NEAR(r.coldestWall, tube - (tube - 5) * rIn / (rIn + rOut), 1e-9);
    }
}

// Two coils side by side, each with half the air and the water given for one coil, are one coil
// twice over: the same leaving air and water, twice the heat and the condensate; the steam of one
// coil is half the condensate.
TEST(HeatingRating, TwoCoilsAreOneCoilTwice) {
    for (HeatSource source : {HeatSource::HotWater, HeatSource::Steam}) {
        SCOPED_TRACE(source == HeatSource::Steam ? "steam" : "hot water");
        HeatingInputs one;
        one.coil = ResearchCoil();
        one.source = source;
        one.steamGauge = 0.2;
        HeatingInputs two = one;
        two.coil.Qty = 2;
        two.coil.airflow = 12000;
        const HeatingRating a = RateHeatingCoil(one), b = RateHeatingCoil(two);
        ASSERT_TRUE(a.ok) << a.problem;
        ASSERT_TRUE(b.ok) << b.problem;
        EXPECT_NEAR(b.t2, a.t2, 1e-9);
        EXPECT_NEAR(b.tw2, a.tw2, 1e-9);
        EXPECT_NEAR(b.q, 2 * a.q, 1e-9);
        EXPECT_NEAR(b.dpAir, a.dpAir, 1e-9);
        EXPECT_NEAR(b.dpWater, a.dpWater, 1e-9);
        if (source == HeatSource::Steam) {
            EXPECT_NEAR(b.condensate, 2 * a.condensate, 1e-9);
            // kg/h of both coils → kg/s of one.
            EXPECT_NEAR(b.fluidMass, b.condensate / 3600 / 2, 1e-12);
            EXPECT_NEAR(b.fluidMass, a.fluidMass, 1e-12);
        } else {
            EXPECT_EQ(b.fluidMass, 1.0); // the water given is one coil's
        }
    }
}

// Water at or below its freezing point heats nothing, even when the air is colder still; a glycol
// freezing near −21 °C is rated at −2 °C. Air at −10 °C, 80 %: d = 621.98·pv / (P − pv).
TEST(HeatingRating, WaterAtItsFreezingPointIsRefused) {
    struct Case {
        const char* name;
        Fluid fluid;
        double tw1;
        bool ok;
    } cases[] = {
        {"water at −2 °C", {FluidKind::Water, 0}, -2, false},
        {"water at 0 °C", {FluidKind::Water, 0}, 0, false},
        {"40 % propylene glycol at −2 °C", {FluidKind::PropyleneGlycol, 40}, -2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeatingInputs in;
        in.coil = ResearchCoil();
        in.coil.t1 = -10;
        const double pv = 0.8 * SaturationPressure(-10);
        in.coil.d1 = 621.98 * pv / (101325 - pv);
        in.coil.fluid = c.fluid;
        in.coil.tw1 = c.tw1;
        const HeatingRating r = RateHeatingCoil(in);
        EXPECT_EQ(r.ok, c.ok) << r.problem;
        if (!c.ok) {
            EXPECT_EQ(r.input, "tw1");
        }
    }
}

// The least water the rating takes is a thirtieth of the air's capacity rate (as the cooling
// rating). The research coil's air: Ca = 6000/3600·ρ1/(1 + d)·(1010 + 1840·d) ≈ 2.11 kg/s ×
// 1016 J/(kg·K) ≈ 2140 W/K; 60 °C water of 4185 J/(kg·K): Ca/20 is 0.0256 kg/s (rated, laminar in
// the tubes), Ca/40 is 0.0128 kg/s (refused).
TEST(HeatingRating, LeastWaterIsAThirtiethOfTheAirsCapacityRate) {
    const RatingInputs coil = ResearchCoil();
    const double d = coil.d1 / 1000;
    const double ca = 6000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d) * (1010 + 1840 * d);
    EXPECT_NEAR(ca, 2140, 30);
    for (double share : {20.0, 40.0}) {
        SCOPED_TRACE(share);
        HeatingInputs in;
        in.coil = coil;
        in.coil.waterMass = ca / share / 4185.0;
        const HeatingRating r = RateHeatingCoil(in);
        EXPECT_EQ(r.ok, share < 30) << r.problem;
        if (share > 30) {
            EXPECT_EQ(r.input, "water-flow");
        }
    }
}

// The water drop by hand: Darcy–Weisbach over one circuit. The research coil has 2 rows of 20
// tubes in Fl·20 = 10 circuits, each 2/0.5 = 4 tube lengths of 1 m joined by 3 return bends, in
// 14.98 mm bore (10·π/4·0.01498² = 1.762437e-3 m² of flow); 1 kg/s of water at its mean
// temperature. Friction by Churchill (1977), written out here from the paper: f = 8·[(8/Re)^12 +
// (A + B)^−1.5]^(1/12), A = [2.457·ln(1/((7/Re)^0.9 + 0.27·ε/D))]^16, B = (37530/Re)^16; each bend
// K = 50·f_T with f_T the fully rough friction (Crane TP-410), ε = 0.0015 mm:
//   Δp = (f·4·1/0.01498 + 3·K)·ρ·v²/2, in kPa; v ≈ 1/(986·1.7624e-3) ≈ 0.575 m/s, Re ≈ 1.7e4,
//   f ≈ 0.027, K ≈ 0.5: about (7.2 + 1.5)·163 Pa ≈ 1.4 kPa.
TEST(HeatingRating, WaterDropIsDarcyWeisbachOverOneCircuit) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    const double pi = 3.14159265358979323846;
    const double di = 0.01498, area = 10 * pi / 4 * di * di;
    // The velocity at the water's density at its mean temperature (the solution's mean of its
    // previous pass: within a tenth of a kelvin, 5e-5 of the density).
    const double v = 1.0 / (WaterDensity(0.5 * (60 + r.tw2)) * area);
    EXPECT_NEAR(r.waterVelocity, v, 2e-4 * v);
    const double rho = 1.0 / (r.waterVelocity * area);
    const auto churchill = [](double re, double rr) {
        const double a = std::pow(2.457 * std::log(1 / (std::pow(7 / re, 0.9) + 0.27 * rr)), 16);
        const double b = std::pow(37530 / re, 16);
        return 8 * std::pow(std::pow(8 / re, 12) + std::pow(a + b, -1.5), 1.0 / 12);
    };
    const double rr = 0.0015 / 14.98;
    const double f = churchill(r.waterRe, rr), k = 50 * churchill(1e8, rr);
    EXPECT_NEAR(f, 0.027, 0.002);
    const double dp = (f * 4 * 1.0 / di + 3 * k) * rho * r.waterVelocity * r.waterVelocity / 2 / 1000;
    EXPECT_NEAR(r.dpWater, dp, 1e-9 * dp);
    EXPECT_NEAR(r.dpWater, 1.4, 0.2);
}

// The air drop by hand: the core friction of Wang, Chi & Chang's plain fins plus the acceleration
// of the air as it warms (Kays & London 1984, eq. 2-26a):
//   Δp = G²/(2ρ1)·[(1 + σ²)·(ρ1/ρ2 − 1) + f·(Ao/Ac)·(ρ1/ρm)],  ρm = 2/(1/ρ1 + 1/ρ2),
// G = ṁ/Ac, f at Re = G·Dc/μ with μ at the air's mean temperature (t1 + t2)/2. The research coil:
// Ac = (0.76·1 − 20·0.01618·1 − 400·0.00015·(0.76 − 20·0.01618)) = 0.410216 m² (the diagonal gap,
// 2·(√(0.019² + 0.03291²) − 0.01618) = 0.043642 m, is wider than the transverse 0.02182 m);
// Af = 800·(0.76·0.06582 − 40·π·0.01618²/4) = 33.43900 m², Ao = Af + 40·π·0.01618·0.94 =
// 35.35024 m², σ = Ac/0.76 = 0.539758, Dh = 4·Ac·0.06582/Ao = 3.055189e-3 m. The warming air's
// acceleration is about a twentieth of the drop.
TEST(HeatingRating, AirDropIsFrictionAndTheWarmingAirsAcceleration) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    const double pi = 3.14159265358979323846;
    const double dc = 0.01618, nf = 400;
    const double ac = 0.76 - 20 * dc - nf * 0.00015 * (0.76 - 20 * dc);
    EXPECT_NEAR(ac, 0.410216, 1e-6);
    const double af = 2 * nf * (0.76 * 2 * 0.03291 - 2 * 20 * pi * dc * dc / 4);
    const double ao = af + 2 * 20 * pi * dc * (1 - nf * 0.00015);
    EXPECT_NEAR(ao, 35.35024, 1e-5);
    const double sigma = ac / 0.76, dh = 4 * ac * 2 * 0.03291 / ao;
    const double d = in.coil.d1 / 1000;
    const double rho1 = MoistDensity(5, d, 101325), rho2 = MoistDensity(r.t2, d, 101325);
    const double rhoM = 2 / (1 / rho1 + 1 / rho2);
    const double g = 6000.0 / 3600 * rho1 / ac;
    const double re = g * dc / AirViscosity(0.5 * (5 + r.t2));
    const PlainFinGeometry fins{dc, 0.038, 0.03291, 0.0025, dh, 2};
    const double friction = WangFriction(re, fins) * (ao / ac) * (rho1 / rhoM);
    const double acceleration = (1 + sigma * sigma) * (rho1 / rho2 - 1);
    EXPECT_GT(acceleration, 0.03 * friction);
    const double dp = g * g / (2 * rho1) * (acceleration + friction);
    // The viscosity at the mean of the previous pass' leaving air: within 1e-3 of the drop.
    EXPECT_NEAR(r.dpAir, dp, 1e-3 * dp);
}

TEST(HeatingCheck, RequiredCapacityAndSafety) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    const HeatingCheckResult c = CheckHeating(in, 20);
    ASSERT_TRUE(c.ok) << c.problem;
    // Required: dry air 6000/3600·ρ/(1 + d) kg/s warmed 15 K at 1010 + 1840·d J/(kg·K).
    const double d = in.coil.d1 / 1000;
    const double dry = 6000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d);
    EXPECT_NEAR(c.required, dry * (1010 + 1840 * d) * 15 / 1000, 1e-12);
    EXPECT_NEAR(c.required, 31.8, 0.3); // about 2.1 kg/s × 1.016 kJ/(kg·K) × 15 K
    EXPECT_EQ(c.delivered, c.rating.q);
    EXPECT_NEAR(c.safety, c.delivered / c.required, 1e-15);
    // 1.0 kg/s of water: 3.6 t/h; by volume at its density at 60 °C (983.2 kg/m³) 3.661 m³/h.
    EXPECT_NEAR(c.flowTph, 3.6, 1e-12);
    EXPECT_NEAR(c.flowM3h, 3600 / WaterDensity(60), 1e-9);
    EXPECT_NEAR(c.flowM3h, 3.661, 0.002);
    // 1.017 L/s: DN40 (41 mm bore) carries it at 0.77 m/s, within its 1.0 m/s; DN32 (35.75 mm)
    // would need 1.01 m/s against 0.9.
    EXPECT_EQ(c.pipe.dn, "DN40");
}

// Two coils, each the research coil with its own 1 kg/s: the tube side of both is 7.2 t/h and
// 2·3600/ρ(60 °C) m³/h (983.2 kg/m³: 7.323 m³/h), and each coil's connection is still chosen by
// its own 1.017 L/s (DN40 at 0.77 m/s; both coils' 2.03 L/s would need DN50). Steam: the
// condensate of both coils, kg/h, in t/h.
TEST(HeatingCheck, FlowsOfAllCoilsAndTheConnectionOfOne) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.coil.Qty = 2;
    in.coil.airflow = 12000;
    const HeatingCheckResult c = CheckHeating(in, 20);
    ASSERT_TRUE(c.ok) << c.problem;
    EXPECT_NEAR(c.flowTph, 7.2, 1e-12);
    EXPECT_NEAR(c.flowM3h, 2 * 3600 / WaterDensity(60), 1e-9);
    EXPECT_NEAR(c.flowM3h, 7.323, 0.003);
    EXPECT_EQ(c.pipe.dn, "DN40");
    // The pipe's velocity: one coil's 1/983.2 m³/s in DN40's 41 mm bore.
    EXPECT_NEAR(c.pipe.velocity, 1 / WaterDensity(60) / (3.14159265358979323846 / 4 * 0.041 * 0.041), 1e-6);
    // Twice the research coil's required heat (31.8 kW for 6000 m³/h warmed 15 K).
    EXPECT_NEAR(c.required, 63.6, 0.6);

    in.source = HeatSource::Steam;
    in.steamGauge = 0.2;
    const HeatingCheckResult s = CheckHeating(in, 40);
    ASSERT_TRUE(s.ok) << s.problem;
    EXPECT_NEAR(s.flowTph, s.rating.condensate / 1000, 1e-12);
    // Q / r: the heat of both coils over 2165.0 kJ/kg, in kg/h.
    EXPECT_NEAR(s.rating.condensate, s.rating.q / 2165.0 * 3600, 0.05);
    EXPECT_EQ(s.flowM3h, 0);
    EXPECT_EQ(s.pipe.dn, "");
}

TEST(HeatingCheck, InputThatCannotHeatIsNamed) {
    struct Case {
        const char* name;
        double tw1, t2, steam;
        HeatSource source;
        const char* input;
    } cases[] = {
        {"water as warm as the air", 5, 20, 0, HeatSource::HotWater, "tw1"},
        {"water colder than the air", 3, 20, 0, HeatSource::HotWater, "tw1"},
        {"wanted leaving below entering", 60, 4, 0, HeatSource::HotWater, "t2"},
        {"wanted leaving equal to entering", 60, 5, 0, HeatSource::HotWater, "t2"},
        {"steam above 1.4 MPa", 60, 20, 1.5, HeatSource::Steam, "steam-pressure"},
        {"negative steam pressure", 60, 20, -0.1, HeatSource::Steam, "steam-pressure"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HeatingInputs in;
        in.coil = ResearchCoil();
        in.coil.tw1 = k.tw1;
        in.source = k.source;
        in.steamGauge = k.steam;
        const HeatingCheckResult c = CheckHeating(in, k.t2);
        EXPECT_FALSE(c.ok);
        EXPECT_EQ(c.input, k.input);
        EXPECT_FALSE(c.problem.empty());
        EXPECT_FALSE(c.problemZh.empty());
    }
    // 1.4 MPa itself is served.
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.source = HeatSource::Steam;
    in.steamGauge = 1.4;
    EXPECT_TRUE(CheckHeating(in, 20).ok);
}

TEST(HeatingFrost, PreheatAtMinusTenDegrees) {
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.coil.t1 = -10;
    const double pv = 0.8 * SaturationPressure(-10);
    in.coil.d1 = 621.98 * pv / (101325 - pv);
    auto codes = [](const std::vector<Finding>& f) {
        std::string s;
        for (const auto& x : f)
            s += x.code + " ";
        return s;
    };
    // 60 °C water at 1 kg/s: safe at full flow (leaving water far above 5 °C), but water freezes
    // at −10 °C when the valve throttles.
    {
        const HeatingCheckResult c = CheckHeating(in, 20);
        ASSERT_TRUE(c.ok) << c.problem;
        EXPECT_GT(c.rating.coldestWall, 30);
        EXPECT_EQ(codes(c.findings), "frost-part-load ");
        EXPECT_EQ(c.findings[0].level, FindingLevel::Note);
    }
    // Lukewarm water at a small flow: it leaves near freezing and the entering row's wall is
    // colder still.
    {
        in.coil.tw1 = 12;
        in.coil.waterMass = 0.25;
        const HeatingCheckResult c = CheckHeating(in, 0);
        ASSERT_TRUE(c.ok) << c.problem;
        EXPECT_LT(c.rating.tw2, kFrostWaterMargin);
        EXPECT_LT(c.rating.coldestWall, c.rating.tw2);
        EXPECT_EQ(codes(c.findings), "frost-risk ");
        EXPECT_EQ(c.findings[0].level, FindingLevel::Warning);
        EXPECT_NE(c.findings[0].zh.find("乙二醇"), std::string::npos);
        EXPECT_NE(c.findings[0].en.find("face-and-bypass"), std::string::npos);
    }
    // The same with 40 % propylene glycol (freezing near −21 °C): no finding.
    {
        in.coil.fluid = {FluidKind::PropyleneGlycol, 40};
        const HeatingCheckResult c = CheckHeating(in, 0);
        ASSERT_TRUE(c.ok) << c.problem;
        EXPECT_LT(FreezingPoint(in.coil.fluid), -15);
        EXPECT_EQ(codes(c.findings), "");
    }
    // Steam: the vacuum breaker.
    {
        in.source = HeatSource::Steam;
        in.steamGauge = 0.1;
        const HeatingCheckResult c = CheckHeating(in, 20);
        ASSERT_TRUE(c.ok) << c.problem;
        EXPECT_EQ(codes(c.findings), "frost-steam ");
        EXPECT_NE(c.findings[0].zh.find("真空破坏器"), std::string::npos);
    }
    // Air above 0 °C: no frost finding at all.
    {
        in.coil = ResearchCoil();
        in.source = HeatSource::HotWater;
        in.coil.tw1 = 12;
        in.coil.waterMass = 0.25;
        EXPECT_TRUE(CheckHeating(in, 6).findings.empty());
    }
}

// The frost review's limits on a rating given by hand: a tube wall within 2 K of the fluid's
// freezing point, or leaving water within 5 K of it, is a risk; air at or below 0 °C is looked at,
// air above it is not; the part-load note only where the fluid freezes above the entering air.
TEST(HeatingFrost, EachLimitAtItsEdge) {
    struct Case {
        const char* name;
        HeatSource source;
        Fluid fluid;
        double t1, wall, tw2;
        const char* codes;
    } cases[] = {
        {"wall 1.9 °C", HeatSource::HotWater, {FluidKind::Water, 0}, -10, 1.9, 20, "frost-risk "},
        {"wall 2.1 °C", HeatSource::HotWater, {FluidKind::Water, 0}, -10, 2.1, 20, "frost-part-load "},
        {"water leaving at 4.9 °C", HeatSource::HotWater, {FluidKind::Water, 0}, -10, 3, 4.9, "frost-risk "},
        {"water leaving at 5.1 °C",
         HeatSource::HotWater,
         {FluidKind::Water, 0},
         -10,
         3,
         5.1,
         "frost-part-load "},
        // Water freezes at 0 °C, which does not lie above air at 0 °C: no part-load note.
        {"water, air at 0 °C", HeatSource::HotWater, {FluidKind::Water, 0}, 0, 30, 50, ""},
        {"water, air at −0.1 °C",
         HeatSource::HotWater,
         {FluidKind::Water, 0},
         -0.1,
         30,
         50,
         "frost-part-load "},
        {"water near freezing, air at 0 °C",
         HeatSource::HotWater,
         {FluidKind::Water, 0},
         0,
         1,
         4,
         "frost-risk "},
        {"water near freezing, air at 0.1 °C", HeatSource::HotWater, {FluidKind::Water, 0}, 0.1, 1, 4, ""},
        {"steam, air at 0 °C", HeatSource::Steam, {FluidKind::Water, 0}, 0, 100, 133, "frost-steam "},
        {"steam, air at 0.1 °C", HeatSource::Steam, {FluidKind::Water, 0}, 0.1, 100, 133, ""},
        // 40 % propylene glycol freezes near −21 °C: at −10 °C its margins are what count.
        {"glycol, wall 1 °C", HeatSource::HotWater, {FluidKind::PropyleneGlycol, 40}, -10, 1, 4, ""},
        {"glycol, air at −25 °C",
         HeatSource::HotWater,
         {FluidKind::PropyleneGlycol, 40},
         -25,
         10,
         20,
         "frost-part-load "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeatingInputs in;
        in.coil = ResearchCoil();
        in.coil.t1 = c.t1;
        in.coil.fluid = c.fluid;
        in.source = c.source;
        HeatingRating r;
        r.ok = true;
        r.source = c.source;
        r.coldestWall = c.wall;
        r.tw2 = c.tw2;
        std::string codes;
        for (const Finding& f : ReviewFrost(in, r))
            codes += f.code + " ";
        EXPECT_EQ(codes, c.codes);
    }
}

TEST(HeatingFluid, HotWaterRelationsReproduceTheirTables) {
    // A few of the tabulated IAPWS values the fits were made from (Heating.h).
    struct Row {
        double t, cp, mu, k;
    } rows[] = {{0, 4219.9, 1.7914e-3, 0.5558},
                {40, 4179.6, 0.6527e-3, 0.6305},
                {60, 4185.0, 0.4665e-3, 0.6543},
                {80, 4196.8, 0.3544e-3, 0.6700},
                {100, 4215.7, 0.2818e-3, 0.6791}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(HotWaterHeatCapacity(r.t) / r.cp, 1, 3e-4);
        EXPECT_NEAR(HotWaterViscosity(r.t) / r.mu, 1, 5e-3);
        EXPECT_NEAR(HotWaterConductivity(r.t) / r.k, 1, 2.5e-3);
    }
}

namespace {

// The panels of the main window's heating check: two research coils (coil panel: 1000 × 760 mm,
// Qty 2, 2 rows, fins 2.5/0.15 mm, circuits 0.5, tubes 15.88 × 0.45 on 38 × 32.91 mm), 12000 m³/h
// of 5 °C / 60 % air to be warmed to 25 °C, water entering at 60 °C.
struct HeatingPanels {
    DesignVars dv;
    MainPanelTexts p;
    std::vector<std::string> messages;
    SequenceHooks hooks;
    HeatingPanels() {
        p.state1 = {"5", "", "", "60", "", ""};
        p.known1 = {true, false, false, true, false, false};
        p.state2 = {"25", "", "", "", "", ""};
        p.coil = {"1000", "760", "2", "2",     "2.5",  "0.15", "",      "",
                  "",     "0.5", "",  "15.88", "0.45", "38",   "32.91", ""};
        p.airflow = "12000";
        p.tw1 = "60";
        p.vw = "0.6";
        hooks.message = [this](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    }
    HeatingRun Run(HeatingWaterBy by, double value) {
        HeatingSettings s;
        s.waterBy = by;
        s.waterValue = value;
        return RunHeatingCheck(dv, p, s, hooks);
    }
};

} // namespace

// One coil's water from each way of giving it:
//  - velocity: 0.6 m/s through the check's flow area of one coil, Fl·tubes·π/4·di² with the
//    check's π = 3.14: 0.5·20·3.14·7.49² = 1761.5 mm² (to one decimal), at 60 °C water's density;
//  - flow: 7.2 t/h of both coils is 2 kg/s, 1 kg/s a coil;
//  - a drop of 10 K (or leaving at 50 °C): the required heat of both coils over cp·10 K, cp at the
//    mean 55 °C, halved: about 2·42.9 kW / (4.183 kJ/(kg·K)·10 K) / 2 = 1.03 kg/s a coil.
TEST(HeatingRun, WaterOfOneCoilFromEachWayOfGivingIt) {
    {
        HeatingPanels f;
        const HeatingRun run = f.Run(HeatingWaterBy::Velocity, 0);
        ASSERT_TRUE(run.ok) << run.error;
        const double m = 0.6 * 1761.5e-6 * WaterDensity(60);
        EXPECT_NEAR(run.inputs.coil.waterMass, m, 1e-6 * m);
        EXPECT_NEAR(run.inputs.coil.waterMass, 1.039, 0.001);
    }
    {
        HeatingPanels f;
        const HeatingRun run = f.Run(HeatingWaterBy::Flow, 7.2);
        ASSERT_TRUE(run.ok) << run.error;
        EXPECT_NEAR(run.inputs.coil.waterMass, 1.0, 1e-12);
        EXPECT_NEAR(run.result.flowTph, 7.2, 1e-9);
    }
    for (HeatingWaterBy by : {HeatingWaterBy::Drop, HeatingWaterBy::LeavingTemperature}) {
        HeatingPanels f;
        const HeatingRun run = f.Run(by, by == HeatingWaterBy::Drop ? 10 : 50);
        ASSERT_TRUE(run.ok) << run.error;
        // The air as panel 1 shows it: dry air 12000/3600·ρ1/(1 + d1) warmed 20 K.
        const double d = NumVal(f.p.state1[4]) / 1000;
        const double dry = 12000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d);
        const double need = dry * (1010 + 1840 * d) * 20; // W, both coils
        EXPECT_NEAR(need, 85800, 900);
        const double m = need / (HotWaterHeatCapacity(55) * 10) / 2;
        EXPECT_NEAR(run.inputs.coil.waterMass, m, 1e-9 * m);
        EXPECT_NEAR(run.result.flowTph, 2 * m * 3.6, 1e-9);
    }
}

// The leaving water must stay warmer than the entering air: at the air's 5 °C it is refused, a
// little above it is taken.
TEST(HeatingRun, LeavingWaterAtTheAirsTemperatureIsRefused) {
    {
        HeatingPanels f;
        const HeatingRun run = f.Run(HeatingWaterBy::LeavingTemperature, 5);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.input, "tw2");
        EXPECT_EQ(f.messages, std::vector<std::string>{"热水终温须高于进风温度"});
    }
    {
        HeatingPanels f;
        const HeatingRun run = f.Run(HeatingWaterBy::LeavingTemperature, 5.5);
        EXPECT_NE(run.input, "tw2") << run.error;
    }
}

// What the window shows after the check: the required heat of both coils (by hand as above, about
// 85.8 kW), the rating's heat, the safety factor between them, the heated air in panel 2 (the wanted
// dry bulb with the entering moisture).
TEST(HeatingRun, ShownFiguresAndTheHeatedAir) {
    HeatingPanels f;
    const HeatingRun run = f.Run(HeatingWaterBy::Flow, 7.2);
    ASSERT_TRUE(run.ok) << run.error;
    const double d = NumVal(f.p.state1[4]) / 1000;
    const double need = 12000.0 / 3600 * MoistDensity(5, d, 101325) / (1 + d) * (1010 + 1840 * d) * 20 / 1000;
    const HeatingResultTexts t = ShowHeatingResults(run);
    EXPECT_EQ(t.required, RoundStr(need, 1));
    EXPECT_EQ(t.delivered, RoundStr(run.result.rating.q, 1));
    EXPECT_NE(t.required, t.delivered);
    EXPECT_EQ(t.safety, RoundStr(run.result.rating.q / need, 2));
    EXPECT_EQ(t.flowTph, "7.2");
    EXPECT_EQ(f.p.state2[0], "25");
    EXPECT_EQ(f.p.state2[4], f.p.state1[4]);
}
