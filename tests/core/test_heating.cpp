// Heating coils: the row-by-row solver's dry path with water warmer than the air against a closed
// ε-NTU working, the physical rating of hot-water and steam coils, the heating check's refusals and
// the frost review.
#include <gtest/gtest.h>

#include <cmath>

#include "air/Steam.h"
#include "analysis/FrostReview.h"
#include "analysis/HeatingCheck.h"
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
    // The steam coil's UA rebuilt by hand from its parts: 1/UA = 1/(ηo·h_o·Ao) + 1/(h_i·Ai) + R_wall,
    // ηo = 1 − (Af/Ao)·(1 − ηf). With r.ua, the steam case above is an independent check of the
    // row-by-row air path, not of the coefficients: this one ties the coefficients together.
    HeatingInputs in;
    in.coil = ResearchCoil();
    in.source = HeatSource::Steam;
    in.steamGauge = 0.5;
    const HeatingRating r = RateHeatingCoil(in);
    ASSERT_TRUE(r.ok) << r.problem;
    const double pi = 3.14159265358979323846;
    const double dc = 0.01588 + 2 * 0.00015, di = 0.01588 - 2 * 0.00045;
    const double nf = 1.0 / 0.0025;
    const double af = 2 * nf * (0.76 * 2 * 0.03291 - 2 * 20 * pi * dc * dc / 4);
    const double ao = af + 2 * 20 * pi * dc * (1.0 - nf * 0.00015);
    const double ai = 2 * 20 * pi * di * 1.0;
    const double wall = std::log(0.01588 / di) / (2 * pi * 390 * 40 * 1.0);
    const double etaO = 1 - af / ao * (1 - r.finEfficiency);
    EXPECT_NEAR(1 / r.ua, 1 / (etaO * r.airH * ao) + 1 / (8000 * ai) + wall, 1e-12);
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
